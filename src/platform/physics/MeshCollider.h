// A convex collider: the convex hull of a set of points in the object's local space, such as
// a mesh's vertices. With no points it takes no part in physics.
#pragma once

#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/physics/Collider.h"

namespace bonk {

class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> points;
  // The model the points come from; whoever loads models fills points from it.
  AssetPath mesh;

  void Fields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
  bool HasShape(const ColliderShape& shape) const override;
};

}  // namespace bonk
