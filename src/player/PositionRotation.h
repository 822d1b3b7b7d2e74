// One recorded bone pose: world position and world rotation.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/FieldVisitor.h"

namespace bonk {

struct PositionRotation {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Fields(FieldVisitor& visitor) {
    visitor.Field("position", position);
    visitor.Field("rotation", rotation);
  }
};

}  // namespace bonk
