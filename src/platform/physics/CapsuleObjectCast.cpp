/*
 * Breaks one object into rounded cores, casts the capsule's axis at them and hands the hits to a
 * Bullet callback. CapsuleObjectCast first turns away sweeps it cannot handle, then takes a plain
 * shape directly or walks a compound in the order OrderOfParts gives. CastAgainst does the
 * measuring and Report the delivery. An empty optional from CastAgainst means that Bullet must be
 * asked, while a Miss is a final answer and calls nothing.
 */
#include "platform/physics/CapsuleObjectCast.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <array>
#include <optional>

#include "platform/physics/CapsuleCast.h"
#include "platform/physics/ConvexSweep.h"
#include "platform/physics/RoundedCore.h"

namespace bonk {
namespace {

// Compounds with more parts than this go to Bullet whole; the game's have one.
constexpr int kMaxParts = 8;

// The parts of a compound in the order Bullet's cast tries them: its tree's walk over the
// cast's bounds, which only matters when two parts are hit equally early.
class PartOrder final : public btDbvt::ICollide {
 public:
  using btDbvt::ICollide::Process;
  // Bullet keeps the child's index in the leaves of a compound's tree. The guard keeps the write
  // inside the array even if the walk were to find more leaves than it holds.
  void Process(const btDbvtNode* leaf) override {
    if (count < kMaxParts) {
      parts[static_cast<std::size_t>(count++)] = leaf->dataAsInt;
    }
  }

  std::array<int, kMaxParts> parts{};
  int count = 0;
};

// The compound's tree lives in the compound's own space, so the swept shape is boxed there at both
// ends of the move and the two boxes are merged. That covers the whole path because both ends
// share one rotation. Parts outside the merged box are left out of the order and so are not cast
// at all.
PartOrder OrderOfParts(const btCompoundShape& compound, const btConvexShape& shape,
                       const btTransform& from, const btTransform& to, const btTransform& pose) {
  PartOrder order;
  const btDbvt* tree = compound.getDynamicAabbTree();
  // A single part needs no order and a compound without a tree has no walk to copy, so parts are
  // listed by index and none is culled.
  if (!tree || compound.getNumChildShapes() == 1) {
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      order.parts[static_cast<std::size_t>(order.count++)] = i;
    }
    return order;
  }
  btVector3 low;
  btVector3 high;
  btVector3 toLow;
  btVector3 toHigh;
  const btTransform inverse = pose.inverse();
  shape.getAabb(inverse * from, low, high);
  shape.getAabb(inverse * to, toLow, toHigh);
  low.setMin(toLow);
  high.setMax(toHigh);
  tree->collideTV(tree->m_root, btDbvtVolume::FromMM(low, high), order);
  return order;
}

struct PartHit {
  int part = -1;
  CapsuleCastResult cast;
};

// The core runs between the centres of the two caps: a half height of 0.5 along Y gives (0, -0.5,
// 0) to (0, 0.5, 0) before pose places it.
Segment CapsuleAxis(const btCapsuleShape& capsule, const btTransform& pose) {
  btVector3 half(0.0f, 0.0f, 0.0f);
  half[capsule.getUpAxis()] = capsule.getHalfHeight();
  return {pose * -half, pose * half};
}

// The cast against one shape placed at pose, or nothing when only Bullet's cast can tell.
std::optional<CapsuleCastResult> CastAgainst(const Segment& axis, btScalar radius,
                                             const btVector3& delta, const btCollisionShape& target,
                                             const btTransform& pose) {
  const std::optional<RoundedCore> core = RoundedCore::Of(target, pose);
  if (!core) {
    return std::nullopt;
  }
  const CapsuleCastResult cast = CapsuleCast(axis, radius, delta, *core);
  if (cast.outcome == CapsuleCastResult::Outcome::Unsure) {
    return std::nullopt;
  }
  return cast;
}

void Report(btCollisionObject& object, const PartHit& hit,
            btCollisionWorld::ConvexResultCallback& callback) {
  // An equal fraction is dropped too, so of two parts hit equally early the first one the callback
  // accepted stays.
  if (hit.cast.fraction >= callback.m_closestHitFraction) {
    return;
  }
  btCollisionWorld::LocalShapeInfo part;
  // The part's index travels in m_triangleIndex, which is where SweepCallback reads it back; a
  // plain shape passes no part info.
  part.m_shapePart = -1;
  part.m_triangleIndex = hit.part;
  btCollisionWorld::LocalConvexResult result(&object, hit.part < 0 ? nullptr : &part,
                                             hit.cast.normal, hit.cast.point, hit.cast.fraction);
  callback.addSingleResult(result, true);
}

}  // namespace

void CapsuleObjectCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                       btCollisionObject& object,
                       btCollisionWorld::ConvexResultCallback& callback) {
  const auto fallBack = [&] { BulletObjectCast(shape, from, to, object, callback); };
  // CapsuleCast slides the axis without turning it, so both ends must have exactly the same basis.
  if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE || !(from.getBasis() == to.getBasis()) ||
      !(shape.getLocalScaling() == btVector3(1.0f, 1.0f, 1.0f))) {
    fallBack();
    return;
  }
  const auto& capsule = static_cast<const btCapsuleShape&>(shape);
  const Segment axis = CapsuleAxis(capsule, from);
  // A Bullet capsule's margin is its radius.
  const btScalar radius = capsule.getMargin();
  const btVector3 delta = to.getOrigin() - from.getOrigin();
  const btCollisionShape& target = *object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();

  if (!target.isCompound()) {
    const std::optional<CapsuleCastResult> cast = CastAgainst(axis, radius, delta, target, pose);
    if (!cast) {
      fallBack();
    } else if (cast->outcome == CapsuleCastResult::Outcome::Hit) {
      Report(object, {-1, *cast}, callback);
    }
    return;
  }

  // Every part is cast before any is reported, so that a part left to Bullet sends the whole
  // compound there and nothing is reported twice.
  const auto& compound = static_cast<const btCompoundShape&>(target);
  const int parts = compound.getNumChildShapes();
  if (parts > kMaxParts || !(compound.getLocalScaling() == btVector3(1.0f, 1.0f, 1.0f))) {
    fallBack();
    return;
  }
  const PartOrder order = OrderOfParts(compound, shape, from, to, pose);
  std::array<PartHit, kMaxParts> hits;
  int found = 0;
  for (int k = 0; k < order.count; ++k) {
    const int i = order.parts[static_cast<std::size_t>(k)];
    const std::optional<CapsuleCastResult> cast = CastAgainst(
        axis, radius, delta, *compound.getChildShape(i), pose * compound.getChildTransform(i));
    if (!cast) {
      fallBack();
      return;
    }
    if (cast->outcome == CapsuleCastResult::Outcome::Hit) {
      hits[static_cast<std::size_t>(found++)] = {i, *cast};
    }
  }
  for (int i = 0; i < found; ++i) {
    Report(object, hits[static_cast<std::size_t>(i)], callback);
  }
}

}  // namespace bonk
