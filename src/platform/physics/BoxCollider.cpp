#include "platform/physics/BoxCollider.h"

#include "platform/core/FieldVisitor.h"

namespace bonk {

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("size", size);
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  shape.center = center;
  shape.halfExtents = size * 0.5f;
  return shape;
}

}  // namespace bonk
