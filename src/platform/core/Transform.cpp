/*
 * Keeps a pose relative to the parent and works out the world matrix, world rotation and inverse
 * from it on demand. Setters store local values and call MarkDirty, which marks everything below
 * as well; readers go through Refresh, which brings the parents up to date first. World-space
 * setters convert their input into the parent's space and end in the same local values. Changes to
 * parents and children also renew the hierarchy version up to the root, apart from the pose marks.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"

namespace bonk {
namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Both matrices are rotation, scale and translation only: their bottom rows are 0 0 0 1, so
// the product needs only the top three rows, and gives the same floats as a full product.
glm::mat4 AffineProduct(const glm::mat4& parent, const glm::mat4& local) {
  glm::mat4 product;
  for (int c = 0; c < 3; ++c) {
    product[c] = parent[0] * local[c][0] + parent[1] * local[c][1] + parent[2] * local[c][2];
  }
  product[3] =
      parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
  return product;
}

// Shared by all transforms, so that a new one never repeats an old one's number.
std::uint64_t NextHierarchyVersion() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

Transform::Transform(GameObject& owner)
    : owner_(&owner), hierarchyVersion_(NextHierarchyVersion()) {}

void Transform::SetLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
  // Refresh turns this into a matrix without normalising again, so a length other than one would
  // leak into the scale.
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalUnitRotation(const glm::quat& unitRotation) {
  localRotation_ = unitRotation;
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
  return bonk::EulerAngles(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(Euler(degrees));
}

glm::vec3 Transform::Position() const {
  return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
  Refresh();
  if (!rotationKnown_) {
    // A clean transform has a clean, unchanged parent, so this is what the refresh would have
    // found.
    worldRotation_ =
        parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
    rotationKnown_ = true;
  }
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
  return bonk::EulerAngles(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(Euler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  // What SetPosition then SetRotation store, marked as moved once: enemies step this way
  // every frame.
  if (!parent_) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
  } else {
    localPosition_ = glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1.0f));
    localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * rotation);
  }
  MarkDirty();
}

glm::vec3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Forward() const {
  return Rotation() * kForward;
}
glm::vec3 Transform::Right() const {
  return Rotation() * kRight;
}
glm::vec3 Transform::Up() const {
  return Rotation() * kUp;
}

void Transform::SetForward(const glm::vec3& direction) {
  SetRotation(LookRotation(direction, kUp));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  SetRotation(LookRotation(target - Position(), up));
}

void Transform::Translate(const glm::vec3& delta) {
  SetPosition(Position() + delta);
}

void Transform::Rotate(const glm::vec3& degrees) {
  SetLocalRotation(localRotation_ * Euler(degrees));
}

// Turns the offset from the point first and then the transform's own rotation. With point (1, 0,
// 0), position (3, 0, 0) and 180 degrees about the up axis, the offset (2, 0, 0) becomes (-2, 0,
// 0) and the position (-1, 0, 0).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat turn = AngleAxis(degrees, axis);
  SetPosition(point + turn * (Position() - point));
  SetRotation(turn * Rotation());
}

const glm::mat4& Transform::LocalToWorld() const {
  Refresh();
  return localToWorld_;
}

const glm::mat4& Transform::WorldToLocal() const {
  Refresh();
  if (!inverseKnown_) {
    worldToLocal_ = glm::inverse(localToWorld_);
    inverseKnown_ = true;
  }
  return worldToLocal_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
  return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
  return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
  return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
  return glm::inverse(Rotation()) * direction;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Hanging a transform below itself or its own descendant would make a ring, and the walks up the
  // parents in Root, IsChildOf and HierarchyChanged would not end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) {
    return;
  }
  // Read before the detach: afterwards the old parent's part of the pose is lost.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();

  DetachFromParent();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->HierarchyChanged();
  }
  // Needed here too, since DetachFromParent returns early for a root.
  owner_->world().ForgetRoots();
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : rotation;
    // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
    // parent's scale is zero, the world value is stored as it is, which avoids a division by zero.
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    localScale_ = glm::vec3(parentScale.x != 0.0f ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0.0f ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0.0f ? scale.z / parentScale.z : scale.z);
  }
  // The new parent may be dirty itself, and MarkDirty relies on a dirty parent having only dirty
  // children.
  MarkDirty();
  owner_->OnHierarchyChanged();
}

Transform& Transform::Root() {
  Transform* root = this;
  while (root->parent_) {
    root = root->parent_;
  }
  return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

// Siblings may share a name: when the rest of the path is not found below one match, the search
// goes on with the next. For "A/B" with two children named A, a B below the second is still found.
Transform* Transform::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().Name() != head) {
      continue;
    }
    if (slash == std::string_view::npos) {
      return child;
    }
    if (Transform* found = child->Find(path.substr(slash + 1))) {
      return found;
    }
  }
  return nullptr;
}

int Transform::SiblingIndex() const {
  if (!parent_) {
    return 0;
  }
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index is the place after the move, counted without this transform. Among four siblings 10 is
// clamped to 3, the last place, and a negative index gives the first; a root is left alone.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    return;
  }
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
  parent_->HierarchyChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) {
    SetSiblingIndex(static_cast<int>(parent_->children_.size()));
  }
}

void Transform::MarkDirty() {
  // A dirty transform's children are dirty already, so the walk stops early.
  if (RefreshDue()) {
    return;
  }
  // From even to odd, which is what RefreshDue tests; the next Refresh makes it even again, so a
  // version of 4 goes to 5 and then 6.
  ++poseVersion_;
  for (Transform* child : children_) {
    child->MarkDirty();
  }
}

void Transform::HierarchyChanged() {
  // One number serves the whole chain up to the root; siblings and children keep theirs, as the
  // trees below them are the same.
  const std::uint64_t version = NextHierarchyVersion();
  for (Transform* t = this; t; t = t->parent_) {
    t->hierarchyVersion_ = version;
  }
}

void Transform::Refresh() const {
  if (!RefreshDue()) {
    return;
  }
  // Translation times rotation times scale, written out.
  const glm::mat3 turn = glm::mat3_cast(localRotation_);
  const glm::mat4 local(glm::vec4(turn[0] * localScale_.x, 0.0f),
                        glm::vec4(turn[1] * localScale_.y, 0.0f),
                        glm::vec4(turn[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
  // LocalToWorld refreshes the parent first, so a clean transform has clean parents all the way
  // up.
  localToWorld_ = parent_ ? AffineProduct(parent_->LocalToWorld(), local) : local;
  rotationKnown_ = false;
  inverseKnown_ = false;
  ++poseVersion_;
}

// Keeps the local values, so the world pose may jump; SetParent reads it beforehand for that
// reason. The owner is not told here: SetParent and the clean-up of a batch call
// OnHierarchyChanged themselves.
void Transform::DetachFromParent() {
  if (!parent_) {
    return;
  }
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_->HierarchyChanged();
  parent_ = nullptr;
  // The local values are now the world pose.
  MarkDirty();
  owner_->world().ForgetRoots();
}

}  // namespace bonk
