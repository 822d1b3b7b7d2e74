// Demo: turns its object at a steady rate on every physics step (a kinematic paddle).
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace bonk {

class Spinner : public Component {
 public:
  glm::vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};

  void Fields(FieldVisitor& v) override;
  void OnPhysicsStep() override;
};

}  // namespace bonk
