/*
 * Converts a world pose into the child's local one with cached inverses of the parent's pose.
 * Follow refreshes that cache and therefore runs before each use.
 */
#include "enemies/ParentSpace.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace bonk {

bool ParentSpace::Follow(const Transform& child) {
  Transform* parent = child.Parent();
  if (!parent) {
    return false;
  }
  // A parent that is another one, or moved, turned or scaled since, is read again.
  const std::uint64_t version = parent->PoseVersion();
  // parent_ starts out empty and matches no parent, so the first call always computes the
  // inverses.
  if (parent_.Get() != parent || parentVersion_ != version) {
    parent_ = parent;
    parentVersion_ = version;
    worldToParent_ = glm::inverse(parent->LocalToWorld());
    inverseRotation_ = glm::inverse(parent->Rotation());
  }
  return true;
}

void ParentSpace::SetPositionAndRotation(Transform& child, const glm::vec3& position,
                                         const glm::quat& rotation) {
  // Without a parent, local and world space are the same.
  if (!Follow(child)) {
    child.SetLocalPosition(position);
    child.SetLocalRotation(rotation);
    return;
  }
  child.SetLocalPosition(glm::vec3(worldToParent_ * glm::vec4(position, 1.0f)));
  child.SetLocalRotation(inverseRotation_ * rotation);
}

}  // namespace bonk
