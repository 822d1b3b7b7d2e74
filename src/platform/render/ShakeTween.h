// The camera's shake: while enabled it jiggles its object's local position by up to
// `amplitude` on each axis, picking a new offset `frequency` times a second. Disabling it puts
// the object back exactly where it would be without the shake, even if something else moved
// the object meanwhile.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Random.h"

namespace bonk {

class ShakeTween : public Component {
 public:
  // Scene units.
  float amplitude = 0.1f;
  // New offsets per second; 0 or less keeps the first one.
  float frequency = 30.0f;
  // Its own generator, so shaking never changes the game's random numbers.
  int seed = 0;

  glm::vec3 Offset() const { return offset_; }

  void Fields(FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  glm::vec3 NextOffset();
  void Apply(const glm::vec3& offset);
  void Restore();

  RandomGenerator random_;
  glm::vec3 offset_{0.0f};
  glm::vec3 base_{0.0f};
  glm::vec3 written_{0.0f};
  float sinceOffset_ = 0.0f;
  bool applied_ = false;
};

}  // namespace bonk
