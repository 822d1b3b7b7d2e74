/*
 * Builds the whole puff afresh in one loop: random numbers from the seed fix each particle's
 * flight, and its age then gives offset, size and fading. Nothing is kept between calls.
 */
#include "platform/render/gl/ParticleLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Random.h"

namespace bonk {
namespace {

constexpr float kGravity = 3.0f;
constexpr std::array<Color, 5> kTints = {
    Color{1.0f, 1.0f, 1.0f, 1.0f}, Color{1.0f, 0.93f, 0.62f, 1.0f},
    Color{0.98f, 0.72f, 0.55f, 1.0f}, Color{0.75f, 0.9f, 1.0f, 1.0f},
    Color{0.9f, 0.9f, 0.88f, 1.0f}};

}  // namespace

void ParticleLook::Sample(std::uint64_t seed, float time, float duration, bool loop,
                          std::vector<ParticleSprite>& out) {
  out.clear();
  // Written as negated tests so that NaN is turned away as well, leaving out empty.
  if (!(duration > 0.0f) || !(time >= 0.0f)) {
    return;
  }
  RandomGenerator random(seed);
  for (int i = 0; i < kParticleCount; ++i) {
    // Every particle draws the same numbers in every frame, whether it is shown or not.
    glm::vec3 direction{random.Range(-1.0f, 1.0f), random.Range(0.25f, 1.0f),
                        random.Range(-1.0f, 1.0f)};
    // The upward part is at least 0.25, so the vector is never zero and can be normalised.
    direction = glm::normalize(direction);
    const float speed = random.Range(1.2f, 3.2f);
    const float life = duration * random.Range(0.55f, 1.0f);
    const float radius = random.Range(0.18f, 0.38f);
    const Color tint =
        kTints[static_cast<std::size_t>(random.Range(0, static_cast<int>(kTints.size())))];

    float age = time;
    if (loop) {
      const float birth = duration * static_cast<float>(i) / static_cast<float>(kParticleCount);
      // With duration 2, particle 14 is born at 1: time 1.25 gives age 0.25, and time 0.5 gives
      // 1.5, as if an earlier round had run.
      age = std::fmod(time - birth + duration, duration);
    }
    if (age >= life) {
      continue;
    }
    // Stays below 1 after the check above. At 0.5 a particle has covered 1 - 0.25 = 0.75 of its
    // full flight.
    const float progress = age / life;
    // Drag slows the flight; a little gravity pulls it back down.
    const float travelled = speed * life * (1.0f - std::pow(1.0f - progress, 2.0f)) * 0.5f;
    ParticleSprite sprite;
    sprite.offset =
        direction * travelled - glm::vec3(0.0f, 0.5f * kGravity * age * age * 0.3f, 0.0f);
    sprite.radius = radius * (0.6f + 0.9f * progress);
    sprite.color = tint;
    sprite.color.a = std::clamp(1.0f - progress * progress, 0.0f, 1.0f) * 0.9f;
    out.push_back(sprite);
  }
}

}  // namespace bonk
