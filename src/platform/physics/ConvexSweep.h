// A convex shape swept through the collision world, trying the same objects in the same order
// as btCollisionWorld::convexSweepTest, so the closest hit (and which of several equally close
// ones wins) is the same. Bullet walks its broadphase trees with the swept ray, which visits
// most of the nodes for a short move; the cheap box test over the swept bounds finds a superset,
// and each leaf found then passes Bullet's own ray test before its object is swept against.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btConvexShape;
class btTransform;

namespace bonk {

void ConvexSweep(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& callback);

}  // namespace bonk
