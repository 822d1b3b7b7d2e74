// A box collider; size is the full edge length on each local axis.
#pragma once

#include "platform/physics/Collider.h"

namespace bonk {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

  void Fields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
  bool HasShape(const ColliderShape& shape) const override;
};

}  // namespace bonk
