/*
 * Lists a capsule collider's sizes for a field visitor and turns them into the shape description
 * physics works from; Shape and HasShape must use the same five values, or a shape made from an
 * unchanged collider would no longer compare equal to it.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/FieldVisitor.h"

namespace bonk {

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("radius", radius);
  v.Field("height", height);
  v.Field("direction", direction);
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.center = center;
  shape.radius = radius;
  shape.height = height;
  shape.axis = direction;
  return shape;
}

bool CapsuleCollider::HasShape(const ColliderShape& shape) const {
  return shape == PlainShape{.kind = ColliderShape::Kind::Capsule,
                             .center = center,
                             .radius = radius,
                             .height = height,
                             .axis = direction};
}

}  // namespace bonk
