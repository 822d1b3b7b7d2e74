// A capsule collider: a cylinder with round caps along one local axis.
#pragma once

#include "platform/physics/Collider.h"

namespace bonk {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  // Full length, caps included; shorter than two radii gives a sphere.
  float height = 2.0f;
  // 0 X, 1 Y, 2 Z.
  int direction = 1;

  void Fields(FieldVisitor& v) override;
  ColliderShape Shape() const override;
  bool HasShape(const ColliderShape& shape) const override;
};

}  // namespace bonk
