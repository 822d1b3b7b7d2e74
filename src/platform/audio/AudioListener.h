// The global listener volume: 0 is silent, 1 is full. Every sound is scaled by it.
#pragma once

namespace bonk {

class AudioListener {
 public:
  static float Volume() { return volume_; }
  // Clamped to [0, 1]. A value that is not a number is refused with a log line.
  static void SetVolume(float volume);
  // Back to the start-of-run volume of 1, for tests.
  static void Reset();

 private:
  static inline float volume_ = 1.0f;
};

}  // namespace bonk
