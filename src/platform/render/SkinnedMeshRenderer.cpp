#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace bonk {
namespace {

const std::vector<glm::mat4>& NoMatrices() {
  static const std::vector<glm::mat4> none;
  return none;
}

// A clip that ends leaves the bones it moved where they stopped while the next one moves the
// rest: a share of the box's size covers such a mix.
constexpr float kMixedPoseRoom = 0.05f;

// Bones carried by their own local poses before the next parent's world matrix is used: a
// model's skeleton sits a few nodes below the object that moves in the world, and those nodes
// are the ones a frame leaves to be worked out again.
constexpr int kLocalLevels = 3;
// Far more than the rounding of any chain of a few matrix products: a ball this close to a
// plane goes to the exact test.
constexpr float kRoundingSlack = 1e-4f;

// A ball that holds the box, and a bound on every number that went into its centre (the
// rounding of the centre grows with those, not with the centre).
struct Ball {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  float magnitude = 0.0f;
};

enum class Side { kOutside, kInside, kTooClose };

float AbsSum(const glm::vec3& v) {
  return std::abs(v.x) + std::abs(v.y) + std::abs(v.z);
}

float MinOf(const glm::vec3& v) {
  return std::min(std::min(v.x, v.y), v.z);
}

float MaxAbs(const glm::vec3& v) {
  return std::max(std::max(std::abs(v.x), std::abs(v.y)), std::abs(v.z));
}

// Into the parent's space as a transform's refresh puts its children: position + turn * scale.
void CarryByLocalPose(Ball& ball, const Transform& t) {
  const glm::quat q = t.LocalRotation();
  const glm::vec3 p = t.LocalPosition();
  // The nodes between a model's object and its skeleton mostly only hold it.
  if (q == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && t.LocalScale() == glm::vec3(1.0f)) {
    ball.center += p;
    ball.magnitude += AbsSum(p);
    return;
  }
  const glm::vec3 scaled = t.LocalScale() * ball.center;
  // What the quaternion's matrix does to a vector, whatever its length.
  const glm::vec3 axis(q.x, q.y, q.z);
  const glm::vec3 twice = 2.0f * glm::cross(axis, scaled);
  ball.center = p + scaled + q.w * twice + glm::cross(axis, twice);
  // A quaternion of squared length u turns and stretches by at most 1 + 2 |u - 1|.
  const float lengthSquared = q.w * q.w + glm::dot(axis, axis);
  const float stretch = MaxAbs(t.LocalScale()) * (1.0f + 2.0f * std::abs(lengthSquared - 1.0f));
  ball.radius *= stretch;
  ball.magnitude = AbsSum(p) + 4.0f * stretch * ball.magnitude;
}

void CarryByMatrix(Ball& ball, const glm::mat4& m) {
  const glm::vec3 x(m[0]);
  const glm::vec3 y(m[1]);
  const glm::vec3 z(m[2]);
  // No matrix stretches more than the root of its squared entries' sum, nor holds a bigger
  // entry: a loose bound for a turn, but the cheapest, and only balls near an edge pay for it.
  const float stretch = std::sqrt(glm::dot(x, x) + glm::dot(y, y) + glm::dot(z, z));
  const glm::vec3 t(m[3]);
  ball.center = t + x * ball.center.x + y * ball.center.y + z * ball.center.z;
  ball.radius *= stretch;
  ball.magnitude = AbsSum(t) + 4.0f * stretch * ball.magnitude;
}

// The world ball around a box carried by root; false for a box with a negative or unknown size.
bool WorldBall(const Transform& root, const Bounds& box, Ball& ball) {
  if (!(MinOf(box.extents) >= 0.0f)) {
    return false;
  }
  ball = Ball{box.center, glm::length(box.extents), AbsSum(box.center) + AbsSum(box.extents)};
  const Transform* t = &root;
  for (int level = 0; level < kLocalLevels && t; ++level) {
    CarryByLocalPose(ball, *t);
    t = t->Parent();
  }
  if (t) {
    CarryByMatrix(ball, t->LocalToWorld());
  }
  return true;
}

// A ball wholly behind one plane holds a box behind it, and a centre in front of every plane
// is a box that reaches in front of them all; anything nearer a plane than rounding could
// blur is left to the exact test.
Side SideOf(const FrustumPlanes& planes, const Ball& ball) {
  const float spread = ball.magnitude + ball.radius;
  if (!std::isfinite(spread) || !std::isfinite(AbsSum(ball.center))) {
    return Side::kTooClose;
  }
  bool inFrontOfAll = true;
  for (const Plane& plane : planes) {
    const float normalSum = AbsSum(plane.normal);
    const float distance = plane.DistanceToPoint(ball.center);
    const float reach = ball.radius * normalSum;
    const float slack = kRoundingSlack * (spread * normalSum + std::abs(plane.distance));
    if (distance + reach + slack < 0.0f) {
      return Side::kOutside;
    }
    inFrontOfAll = inFrontOfAll && distance > slack;
  }
  return inFrontOfAll ? Side::kInside : Side::kTooClose;
}

}  // namespace

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> shared,
                                  std::vector<glm::mat4> inverseBindMatrices) {
  mesh.Set(std::move(shared));
  skinIndex = -1;
  inverseBindFromCode_ = std::move(inverseBindMatrices);
  // The joint boxes belong to the old matrices even when the mesh is the same.
  boxedMesh_ = nullptr;
}

const Mesh* SkinnedMeshRenderer::SharedMesh() const {
  return mesh.Get(*this);
}

const std::vector<glm::mat4>& SkinnedMeshRenderer::InverseBindMatrices() const {
  const Model* file = mesh.File(*this);
  if (!file) {
    return inverseBindFromCode_;
  }
  if (skinIndex < 0 || static_cast<std::size_t>(skinIndex) >= file->skins.size()) {
    return NoMatrices();
  }
  return file->skins[static_cast<std::size_t>(skinIndex)].inverseBindMatrices;
}

std::vector<glm::mat4> SkinnedMeshRenderer::SkinMatrices() const {
  const std::vector<glm::mat4>& binds = InverseBindMatrices();
  std::vector<glm::mat4> matrices(bones.size(), transform().LocalToWorld());
  for (std::size_t j = 0; j < bones.size() && j < binds.size(); ++j) {
    if (const Transform* bone = bones[j].Get()) {
      matrices[j] = bone->LocalToWorld() * binds[j];
    }
  }
  return matrices;
}

void SkinnedMeshRenderer::RefreshJointBoxes() const {
  const Mesh* shared = SharedMesh();
  const std::vector<glm::mat4>& binds = InverseBindMatrices();
  if (shared == boxedMesh_ && &binds == boxedBinds_ && jointBoxes_.size() == binds.size()) {
    return;
  }
  boxedMesh_ = shared;
  boxedBinds_ = &binds;
  jointBoxes_ = shared ? BoxJoints(*shared, binds) : JointBoxes(binds.size());
}

// The file the mesh came from, not a fresh look-up of the path: that one searches the asset
// folders each time.
const std::optional<Bounds>& SkinnedMeshRenderer::RootBox(
    const std::shared_ptr<const Model>& shared, const Transform* root) const {
  const Model* file = shared.get();
  if (rootBoxed_ && file == rootBoxFile_ && root == rootBoxRoot_ && skinIndex == rootBoxSkin_ &&
      mesh.meshIndex == rootBoxMesh_) {
    return rootBox_;
  }
  rootBoxed_ = true;
  rootBoxFile_ = file;
  rootBoxRoot_ = root;
  rootBoxSkin_ = skinIndex;
  rootBoxMesh_ = mesh.meshIndex;
  rootBox_.reset();
  if (!file || !root) {
    return rootBox_;
  }
  rootBox_ = SharedPosedSkinBounds(shared, mesh.meshIndex, skinIndex,
                                   file->FindNode(root->gameObject().Name()));
  if (rootBox_) {
    const glm::vec3& e = rootBox_->extents;
    rootBox_->extents += glm::vec3(kMixedPoseRoom * std::max({e.x, e.y, e.z}));
  }
  return rootBox_;
}

Bounds SkinnedMeshRenderer::FollowBones(const Mesh& shared) const {
  RefreshJointBoxes();
  std::optional<Bounds> world;
  for (std::size_t j = 0; j < jointBoxes_.size() && j < bones.size(); ++j) {
    const Transform* bone = bones[j].Get();
    if (!jointBoxes_[j] || !bone) {
      continue;
    }
    const Bounds placed = TransformBounds(bone->LocalToWorld(), *jointBoxes_[j]);
    world ? world->Encapsulate(placed) : void(world = placed);
  }
  return world ? *world : TransformBounds(transform().LocalToWorld(), shared.bounds);
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  // Asked for every enemy every frame: the mesh, its file and the root bone are looked up once.
  const MeshSource::Found found = mesh.Find(*this);
  if (!found.mesh) {
    return Bounds{transform().Position(), glm::vec3(0.0f)};
  }
  const Transform* root = rootBone.Get();
  if (const std::optional<Bounds>& box = RootBox(found.file, root)) {
    return TransformBounds(root->LocalToWorld(), *box);
  }
  return FollowBones(*found.mesh);
}

bool SkinnedMeshRenderer::TouchesPlanes(const FrustumPlanes& planes) const {
  const MeshSource::Found found = mesh.Find(*this);
  const Transform* root = rootBone.Get();
  if (!found.mesh || !root) {
    return TestPlanesAABB(planes, WorldBounds());
  }
  const std::optional<Bounds>& box = RootBox(found.file, root);
  if (!box) {
    return TestPlanesAABB(planes, WorldBounds());
  }
  Ball ball;
  if (WorldBall(*root, *box, ball)) {
    const Side side = SideOf(planes, ball);
    if (side != Side::kTooClose) {
      return side == Side::kInside;
    }
  }
  return TestPlanesAABB(planes, TransformBounds(root->LocalToWorld(), *box));
}

void SkinnedMeshRenderer::Fields(FieldVisitor& visitor) {
  Renderer::Fields(visitor);
  mesh.Fields(visitor);
  visitor.Field("skinIndex", skinIndex);
  visitor.Field("bones", bones);
  visitor.Field("rootBone", rootBone);
}

}  // namespace bonk
