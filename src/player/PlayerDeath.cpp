#include "player/PlayerDeath.h"

#include <glm/vec3.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "util/Extension.h"

namespace bonk {
namespace {

constexpr float kFallenTilt = -90.0f;
constexpr float kFlatDepth = 0.1f;

}  // namespace

void PlayerDeath::Die() {
  Transform& t = transform();
  const glm::vec3 angles = t.LocalEulerAngles();
  // Tipping about x turns the forward axis up, so squashing z lays the body flat.
  t.SetLocalEulerAngles({kFallenTilt, angles.y, angles.z});
  const glm::vec3 scale = t.LocalScale();
  t.SetLocalScale({scale.x, scale.y, kFlatDepth});
  Extension::Close(hammer);
  Extension::Close(baseCircle);
}

void PlayerDeath::Revive() {
  Transform& t = transform();
  const glm::vec3 angles = t.LocalEulerAngles();
  t.SetLocalEulerAngles({0.0f, angles.y, angles.z});
  // Growth keeps the scale uniform, so y holds the depth the body had.
  const glm::vec3 scale = t.LocalScale();
  t.SetLocalScale({scale.x, scale.y, scale.y});
  Extension::Open(hammer);
  Extension::Open(baseCircle);
}

void PlayerDeath::Fields(FieldVisitor& visitor) {
  visitor.Field("hammer", hammer);
  visitor.Field("baseCircle", baseCircle);
}

}  // namespace bonk
