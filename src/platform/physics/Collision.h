// What a collision-enter hook learns about the contact that has just begun.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace bonk {

class Collider;
class GameObject;
class RigidBody;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Points away from the other collider, towards the one receiving the report.
  glm::vec3 normal{0.0f};
  // Negative while the shapes overlap.
  float separation = 0.0f;
};

// Valid only during the hook that receives it; keep a Ref to anything needed later.
struct Collision {
  Collider* other = nullptr;
  RigidBody* otherBody = nullptr;
  // This side's velocity minus the other side's, at the start of the contact.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;

  Collider& collider() const { return *other; }
  RigidBody* rigidbody() const { return otherBody; }
  // The other collider's own object.
  GameObject& gameObject() const;
  // The other side's body object when it has a rigid body, else the collider's object.
  Transform& transform() const;
};

}  // namespace bonk
