/*
 * Describes the sphere to field visitors and as a shape value. HasShape must list the same kind,
 * center and radius that Shape sets, or the two would disagree.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/FieldVisitor.h"

namespace bonk {

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("radius", radius);
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.center = center;
  shape.radius = radius;
  return shape;
}

bool SphereCollider::HasShape(const ColliderShape& shape) const {
  return shape ==
         PlainShape{.kind = ColliderShape::Kind::Sphere, .center = center, .radius = radius};
}

}  // namespace bonk
