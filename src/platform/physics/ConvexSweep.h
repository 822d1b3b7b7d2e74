// A convex shape swept through the collision world, trying the same objects in the same order
// as btCollisionWorld::convexSweepTest, so the closest hit (and which of several equally close
// ones wins) is the same. Bullet tests every tree node it walks against the swept ray; here the
// nodes get the cheaper box test over the swept bounds, which takes in every leaf the ray would,
// and only the leaves found are held to Bullet's own ray test before their objects are swept.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btConvexShape;
class btTransform;

namespace bonk {

// How the sweep casts against one object it found. A world without Bullet's tree broadphase
// goes through Bullet's own sweep, and so Bullet's own cast.
using ObjectCast = void (*)(const btConvexShape& shape, const btTransform& from,
                            const btTransform& to, btCollisionObject& object,
                            btCollisionWorld::ConvexResultCallback& callback);

// Bullet's own cast against one object.
void BulletObjectCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      btCollisionObject& object, btCollisionWorld::ConvexResultCallback& callback);

void ConvexSweep(const btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, btCollisionWorld::ConvexResultCallback& callback,
                 ObjectCast cast = BulletObjectCast);

}  // namespace bonk
