// Builds Bullet shapes from collider shapes that already carry their object's scale.
#pragma once

#include <memory>

#include "platform/physics/ColliderShape.h"

class btCollisionShape;

namespace bonk {

// Null when the shape cannot exist (a hull without points).
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& scaled);

}  // namespace bonk
