// The frame clock the game reads. The world sets it; inside physics hooks deltaTime is the step.
#pragma once

namespace bonk {

struct Time {
  static inline float deltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float time = 0.0f;
  static inline long frameCount = 0;
};

}  // namespace bonk
