// Cost per pair of the closed-form contact tests that stand in for Bullet's narrowphase between
// colliders no solver moves: the full answer (point, normal, distance) a solid touch needs, the
// yes/no a trigger needs, and the cheap rejection most broadphase pairs end with. Placements
// are random but fixed, about half of them overlapping.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/PrimitiveContact.h"

namespace bonk {
namespace {

// Times three contact tests over a fixed set of 256 shape pairs, one kind of pairing per run. The
// pairing travels as the benchmark's argument: DenseRange registers each value from kSphereSphere
// to kCapsuleBox, 0 to 3, and RunOverPlacements hands it to Placements, which switches on it. The
// enumerators must therefore stay consecutive, with those two at the ends. The seed is constant,
// so the three tests meet the same pairs.
enum Pairing { kSphereSphere, kCapsuleCapsule, kSphereBox, kCapsuleBox };

using ShapePair = std::pair<PrimitiveShape, PrimitiveShape>;

std::vector<ShapePair> Placements(int pairing) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> spot(-1.2f, 1.2f);
  std::uniform_real_distribution<float> size(0.2f, 1.0f);
  // A sphere is a capsule whose two ends coincide: half stays zero and only the radius gives it
  // size. For a capsule, a draw of (1.2, 0, 0) gives a half of 0.6 and so a segment 1.2 long.
  const auto round = [&](bool capsule) {
    const glm::vec3 centre(spot(random), spot(random), spot(random));
    const glm::vec3 half =
        capsule ? glm::vec3(spot(random), spot(random), spot(random)) * 0.5f : glm::vec3(0.0f);
    return PrimitiveShape::Capsule(centre - half, centre + half, size(random));
  };
  const auto box = [&] {
    // The constant 1.0 component keeps the quaternion's length at least one, so normalizing never
    // divides by zero.
    const glm::quat turn =
        glm::normalize(glm::quat(spot(random), spot(random), spot(random), 1.0f));
    return PrimitiveShape::Box(glm::vec3(spot(random), spot(random), spot(random)),
                               glm::mat3_cast(turn),
                               glm::vec3(size(random), size(random), size(random)));
  };
  std::vector<ShapePair> pairs;
  for (int i = 0; i < 256; ++i) {
    switch (pairing) {
      case kSphereSphere:
        pairs.emplace_back(round(false), round(false));
        break;
      case kCapsuleCapsule:
        pairs.emplace_back(round(true), round(true));
        break;
      case kSphereBox:
        pairs.emplace_back(round(false), box());
        break;
      default:
        pairs.emplace_back(round(true), box());
        break;
    }
  }
  return pairs;
}

template <class Test>
void RunOverPlacements(benchmark::State& state, Test&& test) {
  // Built before the loop, so making the shapes is not timed.
  const std::vector<ShapePair> pairs = Placements(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const auto& [a, b] : pairs) {
      auto answer = test(a, b);
      // Without this the compiler could drop a test whose answer nobody reads.
      benchmark::DoNotOptimize(answer);
    }
  }
  // One iteration runs all 256 pairs; counting pairs as items makes the reported rate one per
  // pair.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pairs.size()));
}

void BM_PrimitiveBetween(benchmark::State& state) {
  RunOverPlacements(state, [](const PrimitiveShape& a, const PrimitiveShape& b) {
    return PrimitiveContact::Between(a, b);
  });
}
BENCHMARK(BM_PrimitiveBetween)->DenseRange(kSphereSphere, kCapsuleBox);

void BM_PrimitiveOverlap(benchmark::State& state) {
  RunOverPlacements(state, [](const PrimitiveShape& a, const PrimitiveShape& b) {
    return PrimitiveContact::Overlap(a, b);
  });
}
BENCHMARK(BM_PrimitiveOverlap)->DenseRange(kSphereSphere, kCapsuleBox);

void BM_PrimitiveSurelyApart(benchmark::State& state) {
  RunOverPlacements(state, [](const PrimitiveShape& a, const PrimitiveShape& b) {
    return PrimitiveContact::SurelyApart(a, b, 0.01f);
  });
}
BENCHMARK(BM_PrimitiveSurelyApart)->DenseRange(kSphereSphere, kCapsuleBox);

}  // namespace
}  // namespace bonk
