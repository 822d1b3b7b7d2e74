#include "platform/physics/MeshCollider.h"

namespace bonk {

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
         shape.points == points;
}

}  // namespace bonk
