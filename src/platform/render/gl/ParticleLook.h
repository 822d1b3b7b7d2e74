// What a particle effect looks like at a moment of its playing time: a puff of soft blobs
// flying up and out, slowing, growing and fading. It is worked out from the time alone, so
// skipped frames and paused games draw the same picture, and the game's random numbers are
// never touched.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/math/Color.h"

namespace bonk {

struct ParticleSprite {
  // From the effect's origin, in the effect's own units.
  glm::vec3 offset{0.0f};
  float radius = 0.0f;
  Color color = kWhite;
};

class ParticleLook {
 public:
  static constexpr int kParticleCount = 28;

  // Replaces out with the live particles. A burst (no loop) starts them all at time 0; a
  // looping effect starts them one after another over each round of duration seconds.
  static void Sample(std::uint64_t seed, float time, float duration, bool loop,
                     std::vector<ParticleSprite>& out);
};

}  // namespace bonk
