/*
 * Expands a seed into four words of state and turns them into integers, floats and points in or on
 * unit shapes. The generator's draws all come from NextUInt, which moves the state on one step.
 * The loops reject unsuitable draws, so one call may use up several steps.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace bonk {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t RotateLeft(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // SplitMix gives different outputs for different inputs, so a and b cannot both be zero. An
  // all-zero state would yield zeros forever.
  const std::uint64_t a = SplitMix(x);
  const std::uint64_t b = SplitMix(x);
  state_[0] = static_cast<std::uint32_t>(a);
  state_[1] = static_cast<std::uint32_t>(a >> 32);
  state_[2] = static_cast<std::uint32_t>(b);
  state_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomGenerator::NextUInt() {
  const std::uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
  // Taken before state_[1] changes below; the order of these updates is part of the algorithm.
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) {
    return min;
  }
  // Widened first, since max - min can overflow an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  // For a span of 10, 2^32 % 10 is 6, so limit is 4294967290 and the top six draws are retried.
  std::uint64_t draw;
  do {
    draw = NextUInt();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float RandomGenerator::Value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

// Value() can return 1, so max can come up here, unlike in the int overload.
float RandomGenerator::Range(float min, float max) {
  return min + (max - min) * Value();
}

RandomGenerator& Random::Generator() {
  static RandomGenerator generator;
  return generator;
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) {
      return p;
    }
  }
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) {
      return p;
    }
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    const glm::vec3 p = InsideUnitSphere();
    const float length = glm::length(p);
    // Redraws points too near the centre, where dividing by the length would be inexact or divide
    // by zero.
    if (length > 1e-4f) {
      return p / length;
    }
  }
}

}  // namespace bonk
