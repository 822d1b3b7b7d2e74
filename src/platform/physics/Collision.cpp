/*
 * Finds the other side's object and transform for a hook; other must be set, while otherBody may
 * be null.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace bonk {

GameObject& Collision::gameObject() const {
  return other->gameObject();
}

Transform& Collision::transform() const {
  return otherBody ? otherBody->transform() : other->transform();
}

}  // namespace bonk
