// Position, rotation and scale of a game object within the hierarchy of its parents.
// The world matrix is cached and refreshed lazily when this or a parent transform changes.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace bonk {

class GameObject;

class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner);

  GameObject& gameObject() const { return *owner_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& position);
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  // Stores the rotation as given: for one normalised already, as LocalRotation is.
  void SetLocalUnitRotation(const glm::quat& unitRotation);
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& scale);
  // Degrees, rotation order Z, X, Y.
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& rotation);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
  // Product of the scales up the hierarchy; exact without rotated, non-uniform parents.
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  // Turns the transform so that its forward axis points along the direction.
  void SetForward(const glm::vec3& direction);
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
  // Moves in world space.
  void Translate(const glm::vec3& delta);
  // Rotates about its own axes by Euler angles in degrees.
  void Rotate(const glm::vec3& degrees);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

  // Grows whenever the world pose may have changed: this transform or a parent moved, turned,
  // scaled or changed parent. Equal numbers mean an unchanged world pose. Inline: the physics
  // asks every collider's transform every step.
  std::uint64_t PoseVersion() const {
    // Only a clean transform is sure to count the next change: a dirty one stops the marking.
    if (RefreshDue()) {
      Refresh();
    }
    return poseVersion_;
  }

  // Grows whenever an object at or below this one is added, removed, moved to another place
  // among its siblings or renamed: whatever a search by name below here could find. No two
  // transforms ever share a number, so an equal number means the same tree of names.
  std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

  const glm::mat4& LocalToWorld() const;
  const glm::mat4& WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& point) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
  glm::vec3 TransformDirection(const glm::vec3& direction) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

  Transform* Parent() const { return parent_; }
  // With worldPositionStays the world pose is kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform& Child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a path of names joined by '/'.
  Transform* Find(std::string_view path) const;

  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  friend class World;

  bool RefreshDue() const { return (poseVersion_ & 1) != 0; }
  void MarkDirty();
  // Gives this transform and every parent a fresh hierarchy version.
  void HierarchyChanged();
  void Refresh() const;
  void DetachFromParent();

  // Laid out by use, the Object base first: what a posed bone and a version check read, then
  // what a refresh reads as well, then the world matrix; its inverse and the tree's version,
  // asked for rarely, come last.
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Odd while a refresh is due: a change and the refresh after it add one each, so the version
  // and the mark share one word.
  mutable std::uint64_t poseVersion_ = 1;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  GameObject* owner_;
  // Worked out on the first Rotation after a refresh: most refreshes (bones carried by a
  // running character) are only asked for their matrix.
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool rotationKnown_ = false;
  // Likewise the inverse matrix: a still parent is asked it by every child placed in world
  // space.
  mutable bool inverseKnown_ = false;

  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::mat4 worldToLocal_{1.0f};
  std::uint64_t hierarchyVersion_;
};

}  // namespace bonk
