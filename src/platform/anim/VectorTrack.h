// Samples one translation or scale channel to the same bits as SampleVector, for a player that
// moves on a little every frame: linear keys between the ends are found from the pair it was
// last between instead of by a search.
#pragma once

#include <glm/vec3.hpp>

#include "platform/anim/KeyCursor.h"
#include "platform/render/AnimationClip.h"

namespace bonk {

class VectorTrack {
 public:
  // Other interpolations and times at or beyond the ends go to SampleVector unchanged.
  glm::vec3 Sample(const AnimationChannel& channel, float time);

 private:
  KeyCursor cursor_;
};

}  // namespace bonk
