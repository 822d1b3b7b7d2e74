// A sphere collider.
#pragma once

#include "platform/physics/Collider.h"

namespace bonk {

class SphereCollider : public Collider {
 public:
  // The default of half a unit gives a sphere one unit across, around the inherited center.
  float radius = 0.5f;

  void Fields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
  bool HasShape(const ColliderShape& shape) const override;
};

}  // namespace bonk
