// Seedable random numbers: one shared generator for the game, and a generator type for shuffles.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bonk {

// xoshiro128** seeded by splitmix64: small, fast and identical on every platform.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint32_t NextUInt();
  // Integer in [min, max); returns min when the range is empty.
  int Range(int min, int max);
  // Float in [min, max], both ends included.
  float Range(float min, float max);
  // Float in [0, 1].
  float Value();

 private:
  std::uint32_t state_[4] = {};
};

// The engine's shared generator.
class Random {
 public:
  static void InitState(std::uint64_t seed) { Generator().Seed(seed); }
  static int Range(int min, int max) { return Generator().Range(min, max); }
  static float Range(float min, float max) { return Generator().Range(min, max); }
  static float Value() { return Generator().Value(); }
  static glm::vec3 InsideUnitSphere();
  static glm::vec2 InsideUnitCircle();
  static glm::vec3 OnUnitSphere();

  static RandomGenerator& Generator();
};

}  // namespace bonk
