/*
 * Sweeps a convex shape through the collision world and gives each object it may meet to a cast
 * function, which reports into the caller's callback. One box around the whole motion picks leaves
 * from the broadphase trees; LeafSweeper then narrows them with a ray test and the callback's own
 * filter before the costly cast. A world with another kind of broadphase goes through Bullet's own
 * sweep instead, and the cast function is then not used.
 */
#include "platform/physics/ConvexSweep.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

namespace bonk {
namespace {

// The box test must never miss a leaf the ray test would take; rounding in the ray test can
// reach a little past the exact bounds, and extra leaves are weeded out by that test anyway.
constexpr btScalar kBoxSlack = 0.01f;
// Rounding grows with the coordinates, so the slack does too: at 1000 units from the origin it is
// 0.01 + 0.1 = 0.11.
constexpr btScalar kBoxRelativeSlack = 1e-4f;

class LeafSweeper final : public btDbvt::ICollide {
 public:
  LeafSweeper(const btConvexShape& shape, const btTransform& from, const btTransform& to,
              const btVector3& castMin, const btVector3& castMax,
              btCollisionWorld::ConvexResultCallback& callback, ObjectCast cast)
      : shape_(shape),
        from_(from),
        to_(to),
        castMin_(castMin),
        castMax_(castMax),
        callback_(callback),
        cast_(cast) {
    // The ray exactly as Bullet's sweep sets it up for its tree walk.
    const btVector3 delta = to.getOrigin() - from.getOrigin();
    // A sweep that goes nowhere has no direction, and normalizing its zero length would divide by
    // zero.
    const btVector3 direction =
        delta.fuzzyZero() ? btVector3(0.0f, 0.0f, 0.0f) : delta.normalized();
    for (int axis = 0; axis < 3; ++axis) {
      // The large value stands in for dividing by zero on an axis without motion.
      inverse_[axis] =
          direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0f) / direction[axis];
      signs_[axis] = inverse_[axis] < 0.0f ? 1U : 0U;
    }
    // The length of the motion: for delta (3, 0, 4) the direction is (0.6, 0, 0.8) and the product
    // 1.8 + 3.2 = 5.
    lambdaMax_ = direction.dot(delta);
  }

  using btDbvt::ICollide::Process;
  void Process(const btDbvtNode* leaf) override {
    // Bullet stops trying objects once something touches at the very start.
    if (callback_.m_closestHitFraction == 0.0f) {
      return;
    }
    // Growing the leaf by the cast shape's bounds lets a ray from the shape's origin stand for the
    // whole box. A leaf from 4 to 6 and a cast box from 0 to 1 give 3 to 6, the origins at which
    // the two meet.
    const btVector3 bounds[2] = {leaf->volume.Mins() - castMax_, leaf->volume.Maxs() - castMin_};
    btScalar entry = 1.0f;
    if (!btRayAabb2(from_.getOrigin(), inverse_, signs_, bounds, entry, 0.0f, lambdaMax_)) {
      return;
    }
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!callback_.needsCollision(object->getBroadphaseHandle())) {
      return;
    }
    cast_(shape_, from_, to_, *object, callback_);
  }

 private:
  // These three and the callback are references, so the arguments must outlive the sweeper.
  const btConvexShape& shape_;
  const btTransform& from_;
  const btTransform& to_;
  btVector3 castMin_;
  btVector3 castMax_;
  btCollisionWorld::ConvexResultCallback& callback_;
  ObjectCast cast_;
  btVector3 inverse_;
  unsigned int signs_[3] = {0U, 0U, 0U};
  btScalar lambdaMax_ = 0.0f;
};

btDbvtVolume SweptBox(const btTransform& from, const btTransform& to, const btVector3& castMin,
                      const btVector3& castMax) {
  // Spans both end positions of the origin first, then adds the shape's reach around it.
  btVector3 low = from.getOrigin();
  btVector3 high = from.getOrigin();
  low.setMin(to.getOrigin());
  high.setMax(to.getOrigin());
  low += castMin;
  high += castMax;
  btScalar largest = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    largest = std::max({largest, std::abs(low[axis]), std::abs(high[axis])});
  }
  const btScalar slack = kBoxSlack + kBoxRelativeSlack * largest;
  const btVector3 pad(slack, slack, slack);
  return btDbvtVolume::FromMM(low - pad, high + pad);
}

}  // namespace

void BulletObjectCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      btCollisionObject& object, btCollisionWorld::ConvexResultCallback& callback) {
  btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                      object.getWorldTransform(), callback, 0.0f);
}

void ConvexSweep(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& callback,
                 ObjectCast cast) {
  // The trees walked below exist only in this kind of broadphase.
  auto* broadphase = dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase());
  if (!broadphase) {
    world.convexSweepTest(&shape, from, to, callback);
    return;
  }
  // The cast shape's bounds as Bullet takes them, turning included.
  btVector3 linear;
  btVector3 angular;
  // Over a time of 1 the angular velocity is the whole turn of the sweep. The linear part goes
  // unused, as the ray and the swept box cover the travel.
  btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
  btTransform turned;
  turned.setIdentity();
  turned.setRotation(from.getRotation());
  btVector3 castMin;
  btVector3 castMax;
  // The transform has no offset and the linear motion is zero, so these bounds are relative to the
  // shape's origin.
  shape.calculateTemporalAabb(turned, btVector3(0.0f, 0.0f, 0.0f), angular, 1.0f, castMin, castMax);

  const btDbvtVolume box = SweptBox(from, to, castMin, castMax);
  LeafSweeper sweeper(shape, from, to, castMin, castMax, callback, cast);
  // The moving tree first, then the resting one, as Bullet does.
  for (const btDbvt& tree : broadphase->m_sets) {
    // The same sweeper serves both trees, so a touch at the very start found in the first also
    // ends the work in the second.
    tree.collideTV(tree.m_root, box, sweeper);
  }
}

}  // namespace bonk
