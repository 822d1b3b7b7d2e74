// One object tried by a sweep: a capsule moved without turning meets boxes, spheres, capsules
// and compounds of them through CapsuleCast; anything else, and anything it cannot settle,
// goes to Bullet's own cast. Hits reach the callback the way Bullet reports them.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btConvexShape;
class btTransform;

namespace bonk {

void CapsuleObjectCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                       btCollisionObject& object, btCollisionWorld::ConvexResultCallback& callback);

}  // namespace bonk
