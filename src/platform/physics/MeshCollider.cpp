#include "platform/physics/MeshCollider.h"

#include <cstring>

namespace bonk {
namespace {

// Equal bits make the same hull, so most steps settle it with one block compare; only points
// that differ in bits (such as 0 against -0) are compared as numbers.
bool SamePoints(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec3)) == 0) {
    return true;
  }
  return a == b;
}

}  // namespace

void MeshCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("points", points);
  v.Field("mesh", mesh);
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Convex;
  shape.center = center;
  shape.points = points;
  return shape;
}

bool MeshCollider::HasShape(const ColliderShape& shape) const {
  return shape.kind == ColliderShape::Kind::Convex && shape.center == center &&
         SamePoints(shape.points, points);
}

}  // namespace bonk
