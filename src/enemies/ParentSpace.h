// Moves and turns a transform in world space through the inverse of its parent's world pose,
// worked out again only when that pose changes: an enemy steps every frame under a parent that
// stays put, and inverting the same matrix each time was most of the step. The result is the
// one Transform::SetPositionAndRotation gives, bit for bit.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace bonk {

class ParentSpace {
 public:
  void SetPositionAndRotation(Transform& child, const glm::vec3& position,
                              const glm::quat& rotation);

 private:
  // Brings the inverses up to date with the child's parent; false when it has none.
  bool Follow(const Transform& child);

  Ref<Transform> parent_;
  std::uint64_t parentVersion_ = 0;
  glm::mat4 worldToParent_{1.0f};
  glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace bonk
