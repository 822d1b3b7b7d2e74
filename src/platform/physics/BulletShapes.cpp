#include "platform/physics/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <optional>
#include <vector>

#include "platform/physics/BulletMath.h"

namespace bonk {
namespace {

// Bullet misbehaves with shapes of no size; a scaled-away object keeps a speck.
constexpr float kSmallestSize = 1e-3f;
// Hulls grow by their margin; a thin one keeps triggers close to the real surface.
constexpr float kHullMargin = 0.01f;

std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& shape) {
  const float radius = std::max(shape.radius, kSmallestSize);
  const float cylinder = std::max(0.0f, shape.height - 2.0f * radius);
  switch (shape.axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

// The half size of the box whose eight corners the points are, when they are exactly that
// and the box sits on the origin along the axes.
std::optional<glm::vec3> CentredBoxHalf(const std::vector<glm::vec3>& points) {
  constexpr std::size_t kCorners = 8;
  if (points.size() != kCorners) {
    return std::nullopt;
  }
  const glm::vec3 half = glm::abs(points.front());
  if (!glm::all(glm::greaterThan(half, glm::vec3(0.0f)))) {
    return std::nullopt;
  }
  unsigned cornersSeen = 0;
  for (const glm::vec3& point : points) {
    unsigned corner = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (point[axis] == half[axis]) {
        corner |= 1u << axis;
      } else if (point[axis] != -half[axis]) {
        return std::nullopt;
      }
    }
    cornersSeen |= 1u << corner;
  }
  return cornersSeen == (1u << kCorners) - 1 ? std::optional(half) : std::nullopt;
}

std::unique_ptr<btCollisionShape> MakeHull(const ColliderShape& shape) {
  if (shape.points.empty()) {
    return nullptr;
  }
  if (const std::optional<glm::vec3> half = CentredBoxHalf(shape.points)) {
    // The same solid as the hull (its corners grown by the hull's margin), met by Bullet's
    // box tests instead of the general convex ones, which cost many times more.
    auto box = std::make_unique<btBoxShape>(ToBullet(*half + glm::vec3(kHullMargin)));
    box->setMargin(kHullMargin);
    return box;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& point : shape.points) {
    hull->addPoint(ToBullet(point), false);
  }
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  hull->recalcLocalAabb();
  return hull;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& scaled) {
  switch (scaled.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(
          ToBullet(glm::max(scaled.halfExtents, glm::vec3(kSmallestSize))));
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(scaled.radius, kSmallestSize));
    case ColliderShape::Kind::Capsule:
      return MakeCapsule(scaled);
    case ColliderShape::Kind::Convex:
      return MakeHull(scaled);
  }
  return nullptr;
}

}  // namespace bonk
