// The playable state of one clip of an animation player: its length, its playback speed and
// how far it has played.
#pragma once

#include <string>

namespace bonk {

struct AnimationState {
  std::string name;
  // Seconds at speed 1.
  float length = 0.0f;
  // 1 plays at the authored pace, 2 twice as fast.
  float speed = 1.0f;
  // Seconds into the clip; back to 0 when it stops.
  float time = 0.0f;
  bool loop = false;
  bool playing = false;
};

}  // namespace bonk
