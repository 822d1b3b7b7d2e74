/*
 * Stores a box by full edge lengths and hands it out as a shape of half extents.
 */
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

// Keep these values in step with Shape(), halving included: size 2 compares as 1.
bool BoxCollider::HasShape(const ColliderShape& shape) const {
  return shape ==
         PlainShape{.kind = ColliderShape::Kind::Box, .center = center, .halfExtents = size * 0.5f};
}

}  // namespace bonk
