/*
 * Walks a capsule through the world by repeated casts and, separately, lists what it touches.
 * SweepAndSlide builds a Mover for a single move: it pushes the capsule out of overlaps, then
 * casts, stops a skin short of the hit and steps over or slides along it, and at the end writes
 * the pose to the collision object. TouchingCharacter starts from the pose the object has at that
 * time and keeps its results in the caller's TouchMemory, so that the next call can reuse them.
 * Both choose their obstacles through Blocks.
 */
#include "platform/physics/CharacterSweep.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <optional>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleObjectCast.h"
#include "platform/physics/CapsuleObjectTouch.h"
#include "platform/physics/ConvexSweep.h"
#include "platform/physics/PhysicsProxy.h"

namespace bonk {
namespace {

// The first move and up to three slides along what it met.
constexpr int kMaxSweeps = 4;
constexpr int kMaxDepenetrations = 4;
// Shorter lengths count as no move, which also keeps the divisions by a length away from zero.
constexpr float kMinMove = 1e-5f;
constexpr float kMinPenetration = 1e-4f;
// Hits on faces the capsule moves along or away from do not stop it.
constexpr float kGrazing = 1e-3f;
// A face whose normal is within about 45 degrees of straight down counts as a ceiling.
constexpr float kCeilingY = -0.7f;
// Floors flatter than this never hold the walk back.
constexpr float kFlatFloorY = 0.99f;

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
  return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

// What stops a character: solid colliders of anyone else.
bool Blocks(const PhysicsProxy& self, const btCollisionObject* object) {
  // An object without a proxy in its user pointer does not block.
  const PhysicsProxy* other = ProxyOf(object);
  return other && other != &self && other->GetKind() != PhysicsProxy::Kind::Trigger &&
         other->HasShape() && !(other->Owner() == self.Owner());
}

// Keeps the closest hit that stands against the move. The direction is normalised, so from and to
// must differ; the casts in Mover see to that by adding the skin, which is at least 0.001, to
// their length.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const PhysicsProxy& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    // Bullet may give the normal in the object's own space, while direction_ is in world space.
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // The dot product is -1 for a head-on hit and 0 for a face the move runs along. Returning the
    // unchanged fraction drops the hit without shortening the search, so a face further on can
    // still be found.
    if (normal.dot(direction_) >= -kGrazing) {
      return m_closestHitFraction;
    }
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  int childIndex = -1;

 private:
  const PhysicsProxy& self_;
  btVector3 direction_;
};

class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit PenetrationCallback(const PhysicsProxy& self, const btCollisionObject& object)
      : self_(self), object_(object) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet's distance is negative for an overlap. As deepest starts at zero, contacts that are
    // still apart are passed over.
    const float depth = -point.getDistance();
    if (depth <= deepest) {
      return 0.0f;
    }
    deepest = depth;
    // Bullet's contact normal points from the second object towards the first, so it is flipped
    // when the character comes second; push then leads the character out.
    const bool selfFirst = first->getCollisionObject() == &object_;
    push = ToGlm(selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
    return 0.0f;
  }

  float deepest = 0.0f;
  glm::vec3 push{0.0f};

 private:
  const PhysicsProxy& self_;
  const btCollisionObject& object_;
};

// Each part of an object is touched once, where it was found touching first.
void AddTouch(std::vector<SweepHit>& hits, const SweepHit& hit) {
  // Proxy and childIndex together identify a part. A later contact on a known part is dropped even
  // if it is deeper.
  const bool known = std::any_of(hits.begin(), hits.end(), [&](const SweepHit& other) {
    return other.proxy == hit.proxy && other.childIndex == hit.childIndex;
  });
  if (hit.proxy && !known) {
    hits.push_back(hit);
  }
}

class TouchCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  TouchCallback(const PhysicsProxy& self, const btCollisionObject& probe,
                std::vector<SweepHit>& hits)
      : hits(hits), self_(self), probe_(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int firstIndex, const btCollisionObjectWrapper* second, int,
                           int secondIndex) override {
    // Bullet can also report contacts that have not closed yet; only a real overlap counts as a
    // touch.
    if (point.getDistance() >= 0.0f) {
      return 0.0f;
    }
    // Whichever side the probe is on, the point and normal are those of the other object: on its
    // surface, and pointing out of it towards the probe, as in CapsuleTouch.
    const bool probeFirst = first->getCollisionObject() == &probe_;
    SweepHit hit;
    hit.proxy = ProxyOf((probeFirst ? second : first)->getCollisionObject());
    hit.childIndex = probeFirst ? secondIndex : firstIndex;
    hit.point = ToGlm(probeFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
    hit.normal = ToGlm(probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
    AddTouch(hits, hit);
    return 0.0f;
  }

  std::vector<SweepHit>& hits;

 private:
  const PhysicsProxy& self_;
  const btCollisionObject& probe_;
};

struct CastHit {
  float distance = 0.0f;
  SweepHit info;
};

class Mover {
 public:
  // Needs a convex shape on self's object; SweepAndSlide checks HasShape before it gets here.
  // groundY_ is the smallest upward part of a normal that counts as floor: a limit of 45 degrees
  // gives about 0.7071, less 0.0001 so that a slope right at the limit is not lost to rounding.
  Mover(btCollisionWorld& world, PhysicsProxy& self, const CharacterSettings& settings)
      : world_(world),
        self_(self),
        shape_(static_cast<const btConvexShape&>(*self.Object().getCollisionShape())),
        skin_(std::max(settings.skinWidth, 1e-3f)),
        stepOffset_(std::max(settings.stepOffset, 0.0f)),
        groundY_(std::cos(glm::radians(std::clamp(settings.slopeLimit, 0.0f, 90.0f))) - 1e-4f),
        wasGrounded_(settings.wasGrounded) {
    btVector3 low;
    btVector3 high;
    // The box is taken around the origin, so a capsule 2 units tall has its low.y at -1 and a foot
    // depth of 1.
    shape_.getAabb(btTransform::getIdentity(), low, high);
    footDepth_ = -low.y();
  }

  SweepResult Move(const glm::vec3& start, const glm::vec3& motion) {
    SweepResult result;
    result.position = Depenetrate(start);
    glm::vec3 remaining = motion;
    for (int i = 0; i < kMaxSweeps; ++i) {
      const float length = glm::length(remaining);
      if (length < kMinMove) {
        break;
      }
      const glm::vec3 direction = remaining / length;
      // The cast looks one skin further than the move, so that a wall just beyond its end still
      // keeps its distance. With a skin of 0.08 and a move of 1, a hit at 1.04 allows 0.96.
      const std::optional<CastHit> hit = Cast(result.position, direction * (length + skin_));
      if (!hit) {
        result.position += remaining;
        break;
      }
      // A hit closer than the skin gives a negative distance, which is clamped to zero so that the
      // capsule stays put instead of backing away.
      const float travel = std::clamp(hit->distance - skin_, 0.0f, length);
      result.position += direction * travel;
      const CollisionFlags side = Classify(hit->info.normal);
      result.flags = result.flags | side;
      result.hits.push_back(hit->info);
      const glm::vec3 leftover = direction * (length - travel);
      // Floor under the previous move or met earlier in this one allows a step; a character in the
      // air only slides.
      const bool standing = wasGrounded_ || HasFlag(result.flags, CollisionFlags::Below);
      if (standing && side != CollisionFlags::Below && BlocksAhead(hit->info.normal, leftover)) {
        if (const std::optional<glm::vec3> stepped = StepUp(result.position, leftover)) {
          result.position = *stepped;
          // The step has used up the rest of the walk, and whatever a wall cut off from it is
          // given up. The ledge counts as ground in the flags but is not added to the hits.
          result.flags = result.flags | CollisionFlags::Below;
          break;
        }
      }
      remaining = Slide(leftover, hit->info.normal, side);
    }
    // Depenetrate leaves the object at the last position it tried and the casts do not move it, so
    // the final position has to be written even when nothing was hit.
    Place(result.position);
    return result;
  }

 private:
  // With a slope limit of 45 degrees, a normal.y of 0.8 is Below, 0.5 is Sides and -0.8 is Above.
  CollisionFlags Classify(const glm::vec3& normal) const {
    if (normal.y >= groundY_) {
      return CollisionFlags::Below;
    }
    return normal.y <= kCeilingY ? CollisionFlags::Above : CollisionFlags::Sides;
  }

  // A wall, or the edge of a ledge, stands against the walk: worth trying to step over.
  static bool BlocksAhead(const glm::vec3& normal, const glm::vec3& leftover) {
    // Heights are left out of both vectors, so a leftover that points straight down gives zero and
    // does not set off a step.
    const glm::vec3 flatNormal(normal.x, 0.0f, normal.z);
    const glm::vec3 ahead(leftover.x, 0.0f, leftover.z);
    return normal.y < kFlatFloorY && glm::dot(flatNormal, ahead) < -kMinMove;
  }

  // What is left of a stopped move. Ground takes the downward push and turns the walk along
  // its slope; other faces are slid along, but never climbed.
  static glm::vec3 Slide(const glm::vec3& leftover, const glm::vec3& normal, CollisionFlags side) {
    if (side == CollisionFlags::Below) {
      const glm::vec3 ahead(leftover.x, 0.0f, leftover.z);
      // The flat walk is projected onto the ground plane. On a 45 degree slope rising along X,
      // with the normal (-0.71, 0.71, 0), a walk of (1, 0, 0) becomes (0.5, 0.5, 0).
      return ahead - normal * glm::dot(ahead, normal);
    }
    glm::vec3 slid = leftover - normal * glm::dot(leftover, normal);
    if (side == CollisionFlags::Sides) {
      // Projecting a walk onto a steep face would turn part of it upwards. The slide may rise no
      // more than the leftover did: a leftover.y of -0.2 caps it at 0, one of 0.3 caps it at 0.3.
      slid.y = std::min(slid.y, std::max(leftover.y, 0.0f));
    }
    return slid;
  }

  // The rotation is reset to identity, in line with the poses Cast uses and the unturned box that
  // footDepth_ was measured on.
  void Place(const glm::vec3& position) {
    self_.Object().setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
  }

  std::optional<CastHit> Cast(const glm::vec3& from, const glm::vec3& delta) {
    const btVector3 start = ToBullet(from);
    const btVector3 end = ToBullet(from + delta);
    SweepCallback callback(self_, start, end);
    ConvexSweep(world_, shape_, btTransform(btQuaternion::getIdentity(), start),
                btTransform(btQuaternion::getIdentity(), end), callback, CapsuleObjectCast);
    if (!callback.hasHit()) {
      return std::nullopt;
    }
    CastHit hit;
    // The fraction is of the whole delta, including the skin the callers added, so they take the
    // skin off the distance themselves.
    hit.distance = callback.m_closestHitFraction * glm::length(delta);
    hit.info.proxy = ProxyOf(callback.m_hitCollisionObject);
    hit.info.childIndex = callback.childIndex;
    hit.info.point = ToGlm(callback.m_hitPointWorld);
    hit.info.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    return hit;
  }

  // Something moved into the capsule: push it out along the deepest overlap first.
  glm::vec3 Depenetrate(glm::vec3 position) {
    // The contact test reads the object's own pose, so each round places the capsule first.
    // Undoing the deepest overlap can uncover or cause another, hence the repeats; if the rounds
    // run out, the last pushed position is returned without another test.
    for (int i = 0; i < kMaxDepenetrations; ++i) {
      Place(position);
      PenetrationCallback callback(self_, self_.Object());
      world_.contactTest(&self_.Object(), callback);
      if (callback.deepest < kMinPenetration) {
        break;
      }
      position += callback.push * (callback.deepest + kMinPenetration);
    }
    return position;
  }

  // Blocked sideways while walking: climb a ledge up to the step height if there is floor.
  std::optional<glm::vec3> StepUp(const glm::vec3& position, const glm::vec3& leftover) {
    // Three casts feel out the step: up as far as the roof allows, forward by what is left of the
    // walk, and down again by the height gained. An empty result at any stage leaves the capsule
    // where it was, and Move slides instead.
    const glm::vec3 ahead(leftover.x, 0.0f, leftover.z);
    const float reach = glm::length(ahead);
    if (stepOffset_ < kMinMove || reach < kMinMove) {
      return std::nullopt;
    }
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const std::optional<CastHit> roof = Cast(position, up * (stepOffset_ + skin_));
    // With a step of 0.3 and a skin of 0.08, a roof hit at 0.2 leaves a rise of 0.12.
    const float rise = roof ? std::clamp(roof->distance - skin_, 0.0f, stepOffset_) : stepOffset_;
    if (rise < kMinMove) {
      return std::nullopt;
    }
    const glm::vec3 raised = position + up * rise;
    const glm::vec3 direction = ahead / reach;
    const std::optional<CastHit> wall = Cast(raised, direction * (reach + skin_));
    const float travel = wall ? std::clamp(wall->distance - skin_, 0.0f, reach) : reach;
    if (travel < kMinMove) {
      return std::nullopt;
    }
    const glm::vec3 over = raised + direction * travel;
    // The round foot may rest on the ledge's edge, but no higher than a step above the feet.
    const std::optional<CastHit> floor = Cast(over, -up * (rise + skin_));
    // The feet were at position.y - footDepth_ before the rise: with a position.y of 1, a foot
    // depth of 1 and a step of 0.3, a contact at height 0.35 is refused. The normal only has to
    // point upwards and is not held to groundY_, because a round foot on an edge gets a tilted
    // one.
    if (!floor || floor->info.normal.y <= 0.0f ||
        floor->info.point.y > position.y - footDepth_ + stepOffset_) {
      return std::nullopt;
    }
    // The drop is capped at the rise, so a step does not end lower than it began.
    return over - up * std::clamp(floor->distance - skin_, 0.0f, rise);
  }

  btCollisionWorld& world_;
  PhysicsProxy& self_;
  const btConvexShape& shape_;
  float skin_;
  float stepOffset_;
  float groundY_;
  bool wasGrounded_;
  float footDepth_ = 0.0f;  // from the capsule's centre down to its lowest point
};

}  // namespace

namespace {

class CandidateList final : public btBroadphaseAabbCallback {
 public:
  explicit CandidateList(std::vector<btCollisionObject*>& found) : found_(found) {}

  bool process(const btBroadphaseProxy* proxy) override {
    found_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

 private:
  std::vector<btCollisionObject*>& found_;
};

// Compares exact bytes, with no tolerance. A mismatch merely costs a new measurement, while a
// tolerance would let slow drift keep reusing old contacts, as the stored poses are renewed with
// each call.
bool SameBits(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

const TouchMemory::Candidate* Remembered(const TouchMemory& memory, std::uint64_t shapeStamp,
                                         const btTransform& pose) {
  // The first candidate with the same stamp decides, so this relies on a stamp standing for one
  // candidate. Null means that the contacts must be measured again.
  for (const TouchMemory::Candidate& candidate : memory.candidates) {
    if (candidate.shapeStamp == shapeStamp) {
      return SameBits(candidate.pose, pose) ? &candidate : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

// The world's contact test, one candidate at a time in the same order, so that a candidate
// whose contacts with an unmoved probe are known is not measured again.
const std::vector<SweepHit>& TouchingCharacter(btCollisionWorld& world, PhysicsProxy& self,
                                               float reach, TouchMemory& memory) {
  const auto* capsule = dynamic_cast<const btCapsuleShape*>(self.Object().getCollisionShape());
  if (!capsule || !self.HasShape()) {
    // Without this, a later call could take up contacts from before the capsule was gone.
    memory.valid = false;
    memory.hits.clear();
    return memory.hits;
  }
  // The controller keeps a skin away from what it leans on; a slightly fatter capsule finds it.
  btCapsuleShape fatter(capsule->getRadius() + reach, 2.0f * capsule->getHalfHeight());
  // The probe borrows the character's pose but is not added to the world. It overlaps the
  // character's own body, which Blocks filters out by comparing against self.
  btCollisionObject probe;
  probe.setCollisionShape(&fatter);
  probe.setWorldTransform(self.Object().getWorldTransform());
  // Old contacts hold only for the same pose and size. A different reach changes the radius and so
  // discards them as well.
  const bool probeStill = memory.valid && SameBits(memory.probePose, probe.getWorldTransform()) &&
                          memory.probeRadius == fatter.getRadius() &&
                          memory.probeHalfHeight == fatter.getHalfHeight();

  btVector3 low;
  btVector3 high;
  fatter.getAabb(probe.getWorldTransform(), low, high);
  memory.objects.clear();
  CandidateList list(memory.objects);
  world.getBroadphase()->aabbTest(low, high, list);

  memory.nextHits.clear();
  memory.nextCandidates.clear();
  TouchCallback callback(self, probe, memory.nextHits);
  for (btCollisionObject* object : memory.objects) {
    // This must come before the proxy is used: Blocks accepts only objects that have one, which
    // makes the dereference below valid.
    if (!callback.needsCollision(object->getBroadphaseHandle())) {
      continue;
    }
    const PhysicsProxy& other = *ProxyOf(object);
    // The candidate records where its contacts begin and, after the test, where they end. With two
    // hits already listed and one new, its range is 2 to 3; an object that is not touched keeps an
    // empty range, so that answer is remembered too.
    TouchMemory::Candidate candidate{other.ShapeStamp(), object->getWorldTransform(),
                                     callback.hits.size(), 0};
    const TouchMemory::Candidate* known =
        probeStill ? Remembered(memory, candidate.shapeStamp, candidate.pose) : nullptr;
    if (known) {
      // The remembered range counts into the previous call's hits, so memory.hits must stay as it
      // is until the loop is over.
      const auto hits = memory.hits.begin();
      callback.hits.insert(callback.hits.end(),
                           hits + static_cast<std::ptrdiff_t>(known->hitsBegin),
                           hits + static_cast<std::ptrdiff_t>(known->hitsEnd));
    } else if (const CapsuleTouch touch =
                   CapsuleObjectTouch(fatter, probe.getWorldTransform(), *object);
               touch.settled) {
      if (touch.touching) {
        AddTouch(callback.hits,
                 SweepHit{ProxyOf(object), touch.part, ToGlm(touch.point), ToGlm(touch.normal)});
      }
    } else {
      world.contactPairTest(&probe, object, callback);
    }
    candidate.hitsEnd = callback.hits.size();
    memory.nextCandidates.push_back(candidate);
  }
  memory.valid = true;
  memory.probePose = probe.getWorldTransform();
  memory.probeRadius = fatter.getRadius();
  memory.probeHalfHeight = fatter.getHalfHeight();
  // The ranges in the candidates index the hit list, so both lists have to change over together.
  // Swapping also keeps the old storage for the next call.
  memory.candidates.swap(memory.nextCandidates);
  memory.hits.swap(memory.nextHits);
  // The caller gets a reference into memory, whose contents the next call with the same memory
  // replaces.
  return memory.hits;
}

SweepResult SweepAndSlide(btCollisionWorld& world, PhysicsProxy& self, const glm::vec3& start,
                          const glm::vec3& motion, const CharacterSettings& settings) {
  // With no shape there is nothing to cast, so the whole motion is granted and the collision
  // object's pose is not written.
  if (!self.HasShape()) {
    SweepResult free;
    free.position = start + motion;
    return free;
  }
  return Mover(world, self, settings).Move(start, motion);
}

}  // namespace bonk
