// Sweep and slide of an upright capsule through the collision world, for CharacterController.
#pragma once

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/CharacterController.h"

class btCollisionObject;
class btCollisionWorld;

namespace bonk {

class PhysicsProxy;

struct CharacterSettings {
  float slopeLimit = 45.0f;
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;
  // The last move ended on the ground: walking into a ledge may step up.
  bool wasGrounded = false;
};

struct SweepHit {
  PhysicsProxy* proxy = nullptr;
  int childIndex = -1;
  glm::vec3 point{0.0f};
  // Points out of what was hit, towards the capsule.
  glm::vec3 normal{0.0f};
};

struct SweepResult {
  glm::vec3 position{0.0f};
  CollisionFlags flags = CollisionFlags::None;
  std::vector<SweepHit> hits;
};

// What one character's last touch test found, object by object. A character standing still on
// still ground would otherwise measure the same contacts step after step.
struct TouchMemory {
  struct Candidate {
    std::uint64_t shapeStamp = 0;
    btTransform pose;
    std::size_t hitsBegin = 0;
    std::size_t hitsEnd = 0;
  };
  bool valid = false;
  btTransform probePose;
  float probeRadius = 0.0f;
  float probeHalfHeight = 0.0f;
  std::vector<Candidate> candidates;
  std::vector<SweepHit> hits;
  // Buffers of the test under way, kept from call to call.
  std::vector<btCollisionObject*> objects;
  std::vector<Candidate> nextCandidates;
  std::vector<SweepHit> nextHits;
};

// Solid colliders within reach of the capsule of self where it stands: what it touches.
// memory carries the results from one call to the next for the same character; the hits
// returned live in it until the next call.
const std::vector<SweepHit>& TouchingCharacter(btCollisionWorld& world, PhysicsProxy& self,
                                               float reach, TouchMemory& memory);

// Moves the capsule of self (a character proxy whose object sits at start) by motion.
SweepResult SweepAndSlide(btCollisionWorld& world, PhysicsProxy& self, const glm::vec3& start,
                          const glm::vec3& motion, const CharacterSettings& settings);

}  // namespace bonk
