// Samples one rotation channel to the same bits as SampleRotation, for a player that moves on
// a little every frame: it remembers the key pair it was last between and that pair's arc, so
// most frames need neither a key search nor an arc cosine, and the end key it last held.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/KeyCursor.h"
#include "platform/render/AnimationClip.h"

namespace bonk {

class RotationTrack {
 public:
  // Step and cubic-spline keys between the ends go to SampleRotation unchanged. One track
  // follows one channel: its keys must not change under it.
  glm::quat Sample(const AnimationChannel& channel, float time);

 private:
  // The arc between keys from and from + 1, as slerp measures it.
  struct Arc {
    std::size_t from = static_cast<std::size_t>(-1);
    glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
    // The end key, turned to the short way round.
    glm::quat end{1.0f, 0.0f, 0.0f, 0.0f};
    // Nearly equal ends blend straight, as slerp does.
    bool straight = false;
    float angle = 0.0f;
    float sinAngle = 0.0f;
  };

  void PrepareArc(const AnimationChannel& channel, std::size_t from);

  KeyCursor cursor_;
  Arc arc_;
  // The key last held at an end, and its rotation.
  std::size_t heldKey_ = static_cast<std::size_t>(-1);
  glm::quat held_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace bonk
