/*
 * Turns broadphase pairs into overlap and touch reports for the contact tracker, and carries the
 * results of still pairs from one step to the next. BeginStep opens a step by turning the current
 * results into last step's. For each pair, Replay can then repeat last step's answer, using the
 * mark stored in the pair itself; otherwise Measure places both objects' shapes in shared per-step
 * arrays and Report tests them shape against shape. Entries, memories and results refer to each
 * other by index, because the vectors holding them grow during the step.
 */
#include "platform/physics/PrimitivePairs.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PrimitiveContact.h"

namespace bonk {
namespace {

// A pair's mark holds a step and an index side by side.
static_assert(sizeof(void*) == sizeof(std::uint64_t));

glm::mat3 ToGlm(const btMatrix3x3& basis) {
  // glm builds a matrix from columns, so columns are handed over; rows would give the inverse
  // rotation. The qualified name is needed because this overload hides the vector one here.
  return glm::mat3(bonk::ToGlm(basis.getColumn(0)), bonk::ToGlm(basis.getColumn(1)),
                   bonk::ToGlm(basis.getColumn(2)));
}

}  // namespace

// Only a reference is kept, so the tracker must outlive this object.
PrimitivePairs::PrimitivePairs(ContactTracker& tracker) : tracker_(tracker) {}

// Must run once before a step's first Replay or Measure. The counter and the swaps belong
// together: a mark made in step 5 is accepted in step 6 only, when its index points into
// memoriesBefore_.
void PrimitivePairs::BeginStep() {
  ++step_;
  memoriesBefore_.swap(memories_);
  memories_.clear();
  findsBefore_.swap(finds_);
  finds_.clear();
  pointsBefore_.swap(points_);
  points_.clear();
  // This outdates every index stored in an object; EntryOf notices because the entry at that index
  // is gone or names another object.
  placed_.clear();
  shapes_.clear();
  bounds_.clear();
}

// Appends exactly one shape, which keeps child numbers and positions in shapes_ in line.
void PrimitivePairs::Add(const btCollisionShape& shape, const btTransform& pose) {
  const glm::vec3 centre = bonk::ToGlm(pose.getOrigin());
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      shapes_.push_back(
          PrimitiveShape::Sphere(centre, static_cast<const btSphereShape&>(shape).getRadius()));
      return;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      // The half height leaves out the round caps, so the segment joins the cap centres. An
      // upright capsule at y = 1 with half height 0.5 and radius 0.3 gets a segment from y = 0.5
      // to 1.5 and reaches from 0.2 to 1.8.
      const glm::vec3 half =
          bonk::ToGlm(pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight());
      shapes_.push_back(PrimitiveShape::Capsule(centre - half, centre + half, capsule.getRadius()));
      return;
    }
    default:
      // The cast is unchecked: whatever is neither sphere nor capsule must be a box by now. The
      // extents include Bullet's collision margin, giving the box its full size.
      shapes_.push_back(PrimitiveShape::Box(
          centre, ToGlm(pose.getBasis()),
          bonk::ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin())));
      return;
  }
}

void PrimitivePairs::Place(Placed& entry) {
  if (entry.count != Placed::kNotPlaced) {
    return;
  }
  // A compound of three children placed when shapes_ holds seven gets begin 7 and count 3. One
  // without children gets count 0, which still differs from kNotPlaced, so it isn't placed again.
  entry.begin = static_cast<std::uint32_t>(shapes_.size());
  const btCollisionShape& shape = *entry.object->getCollisionShape();
  const btTransform& pose = entry.object->getWorldTransform();
  if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    Add(shape, pose);
  } else {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      Add(*compound.getChildShape(i), pose * compound.getChildTransform(i));
    }
  }
  entry.count = static_cast<std::uint32_t>(shapes_.size()) - entry.begin;
  // Adds one bound per new shape, boxes included, so that one index serves both shapes_ and
  // bounds_.
  for (std::size_t at = entry.begin; at < shapes_.size(); ++at) {
    const PrimitiveShape& placed = shapes_[at];
    bounds_.push_back(placed.kind == PrimitiveShape::Kind::Round
                          ? Bound{placed.Middle(), placed.bound}
                          : Bound{});
  }
}

PrimitivePairs::Placed& PrimitivePairs::AddEntry(btCollisionObject& object) {
  object.setUserIndex2(static_cast<int>(placed_.size()));
  placed_.push_back(Placed{.object = &object});
  return placed_.back();
}

void PrimitivePairs::Measure(btBroadphasePair& pair, btDispatcher& dispatcher, PhysicsProxy& a,
                             PhysicsProxy& b) {
  // A pair Bullet measured before (a body that was dynamic then) lets go of its manifold.
  if (pair.m_algorithm) {
    // The dispatcher owns the algorithm's memory, so it is destroyed in place and then handed
    // back. The pointer must end up null, since Replay turns down a pair that still has an
    // algorithm.
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
  }
  // Both entries are made before either is used: making one may move the other.
  const std::size_t atA = static_cast<std::size_t>(&EntryOf(a.Object()) - placed_.data());
  Placed& shapesB = EntryOf(b.Object());
  Placed& shapesA = placed_[atA];
  // Placing grows shapes_ and bounds_ but not placed_, so both references stay valid.
  Place(shapesA);
  Place(shapesB);
  // Only a pair that stands still now is likely to next step as well.
  recording_ = !a.Stirred() && !b.Stirred() ? &Remember(pair, a, b) : nullptr;
  Report(a, shapesA, b, shapesB);
  // The pointer leads into memories_, which the next remembered pair may reallocate, so it must
  // not outlast this report.
  recording_ = nullptr;
}

PrimitivePairs::Memory& PrimitivePairs::Remember(btBroadphasePair& pair, PhysicsProxy& a,
                                                 PhysicsProxy& b) {
  // The mark has the step in its upper half and the index in its lower: step 5 and index 3 give
  // 0x0000000500000003. It is taken before the push, while the size is still the new memory's
  // index. A pair that finds nothing is remembered too, with count 0, which spares it the tests
  // next step.
  SetMark(pair, (step_ << 32) | memories_.size());
  memories_.push_back(Memory{.a = &a,
                             .b = &b,
                             .begin = static_cast<std::uint32_t>(finds_.size()),
                             .pointsBegin = static_cast<std::uint32_t>(points_.size())});
  return memories_.back();
}

bool PrimitivePairs::ReplayMemory(btBroadphasePair& pair, std::size_t at) {
  if (at >= memoriesBefore_.size()) {
    return false;
  }
  // The pair still stands, so its proxies do: a proxy leaves the broadphase with its pairs.
  const Memory& before = memoriesBefore_[at];
  PhysicsProxy& a = *before.a;
  PhysicsProxy& b = *before.b;
  // Asked anew, since a side may have moved or changed its kind since the memory was made.
  if (!Handles(a, b) || a.Stirred() || b.Stirred()) {
    return false;
  }
  // Finds and points need separate starts because triggers store no points: after a trigger pair
  // with two finds, a solid pair starts at find 2 but point 0.
  const std::uint32_t findsAt = static_cast<std::uint32_t>(finds_.size());
  const std::uint32_t pointsAt = static_cast<std::uint32_t>(points_.size());
  finds_.insert(finds_.end(), findsBefore_.begin() + before.begin,
                findsBefore_.begin() + before.begin + before.count);
  const bool trigger = EitherIsTrigger(a, b);
  if (trigger) {
    for (std::uint32_t i = 0; i < before.count; ++i) {
      const TriggerOverlap& found = finds_[findsAt + i];
      tracker_.AddOverlap(found.a, found.b);
    }
  } else {
    points_.insert(points_.end(), pointsBefore_.begin() + before.pointsBegin,
                   pointsBefore_.begin() + before.pointsBegin + before.count);
    for (std::uint32_t i = 0; i < before.count; ++i) {
      const TriggerOverlap& found = finds_[findsAt + i];
      // A kinematic body's velocity is this step's, even where its pose is last step's.
      tracker_.AddTouch(found.a, found.b, points_[pointsAt + i],
                        a.ContactVelocity() - b.ContactVelocity());
    }
  }
  // The copy keeps a still pair replayable next step.
  SetMark(pair, (step_ << 32) | memories_.size());
  memories_.push_back(Memory{before.a, before.b, findsAt, pointsAt, before.count});
  return true;
}

// Tests every shape of a against every shape of b, so one pair of compounds can send several
// reports.
void PrimitivePairs::Report(PhysicsProxy& a, const Placed& shapesA, PhysicsProxy& b,
                            const Placed& shapesB) {
  const bool trigger = EitherIsTrigger(a, b);
  const float reach = ContactTracker::Reach(trigger);
  for (std::uint32_t i = 0; i < shapesA.count; ++i) {
    const Bound& boundA = bounds_[shapesA.begin + i];
    for (std::uint32_t j = 0; j < shapesB.count; ++j) {
      const Bound& boundB = bounds_[shapesB.begin + j];
      const PrimitiveShape& shapeA = shapes_[shapesA.begin + i];
      const PrimitiveShape& shapeB = shapes_[shapesB.begin + j];
      // A box's bound has radius -1, which sends its pairs to the slower test. For round shapes
      // with bounds 0.5 and 0.8 and a reach of 0.1, middles more than 1.4 apart end the matter
      // here.
      const bool apart = boundA.radius >= 0.0f && boundB.radius >= 0.0f
                             ? PrimitiveContact::BoundsApart(boundA.middle, boundA.radius,
                                                             boundB.middle, boundB.radius, reach)
                             : PrimitiveContact::SurelyApart(shapeA, shapeB, reach);
      if (apart) {
        continue;
      }
      // The child number is the shape's place within its object, in the order Place added them,
      // and 0 for an object with a single shape.
      const auto side = [](const PhysicsProxy& proxy, std::uint32_t child) {
        return ReportSide{*proxy.PartRef(static_cast<int>(child)), proxy.BodyRef()};
      };
      if (trigger) {
        if (PrimitiveContact::Overlap(shapeA, shapeB)) {
          const ReportSide sideA = side(a, i);
          const ReportSide sideB = side(b, j);
          tracker_.AddOverlap(sideA, sideB);
          Record(sideA, sideB, nullptr);
        }
        continue;
      }
      const std::optional<ContactPoint> contact = PrimitiveContact::Between(shapeA, shapeB);
      if (contact && ContactTracker::Counts(contact->separation, false)) {
        const ReportSide sideA = side(a, i);
        const ReportSide sideB = side(b, j);
        // The velocity is a's relative to b, matching the normal, which points from b towards a.
        tracker_.AddTouch(sideA, sideB, *contact, a.ContactVelocity() - b.ContactVelocity());
        Record(sideA, sideB, &*contact);
      }
    }
  }
}

void PrimitivePairs::Record(const ReportSide& a, const ReportSide& b, const ContactPoint* point) {
  if (!recording_) {
    return;
  }
  // A solid pair stores one point per find, in the same order, which lets ReplayMemory match them
  // by a single index.
  finds_.push_back(TriggerOverlap{a, b});
  if (point) {
    points_.push_back(*point);
  }
  ++recording_->count;
}

}  // namespace bonk
