#include "platform/physics/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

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

std::unique_ptr<btCollisionShape> MakeHull(const ColliderShape& shape) {
  if (shape.points.empty()) {
    return nullptr;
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
