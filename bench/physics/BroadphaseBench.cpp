// Cost of keeping a walking crowd's broadphase pairs: a thousand upright boxes drift over a
// field, turning back now and then, and every step each box is set again and the pairs are
// brought up to date. Bullet's own broadphase against the scene's, which keeps the same pairs.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/physics/IndexedPairCache.h"
#include "platform/physics/SceneBroadphase.h"

namespace bonk {
namespace {

constexpr int kBoxes = 1000;
constexpr int kSteps = 50;
constexpr float kField = 30.0f;

struct Walker {
  btVector3 at;
  btVector3 half;
  btVector3 step;
  btBroadphaseProxy* proxy = nullptr;
};

// The scene's broadphase with the scene's pair cache, or Bullet's with Bullet's.
std::unique_ptr<btDbvtBroadphase> MakeBroadphase(bool scene, IndexedPairCache& indexed,
                                                 btHashedOverlappingPairCache& plain) {
  std::unique_ptr<btDbvtBroadphase> broadphase;
  if (scene) {
    broadphase = std::make_unique<SceneBroadphase>(&indexed);
  } else {
    broadphase = std::make_unique<btDbvtBroadphase>(&plain);
  }
  // As the physics scene sets its own up.
  broadphase->m_deferedcollide = false;
  broadphase->m_prediction = 0.75f;
  return broadphase;
}

void BM_CrowdBroadphase(benchmark::State& state) {
  const bool scene = state.range(0) != 0;
  const btScalar marginBefore = gDbvtMargin;
  gDbvtMargin = 0.02f;
  for (auto _ : state) {
    state.PauseTiming();
    IndexedPairCache indexed;
    btHashedOverlappingPairCache plain;
    std::unique_ptr<btDbvtBroadphase> broadphase = MakeBroadphase(scene, indexed, plain);
    const btHashedOverlappingPairCache& pairs = scene ? indexed : plain;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Walker> walkers;
    for (int i = 0; i < kBoxes; ++i) {
      Walker walker{btVector3(unit(random) * kField, 1.0f, unit(random) * kField),
                    btVector3(0.4f, 1.0f, 0.4f),
                    btVector3(unit(random), 0.0f, unit(random)) * 0.06f};
      walker.proxy = broadphase->createProxy(walker.at - walker.half, walker.at + walker.half, 0,
                                             nullptr, 1, -1, nullptr);
      walkers.push_back(walker);
    }
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      for (std::size_t i = 0; i < walkers.size(); ++i) {
        Walker& walker = walkers[i];
        if ((i + static_cast<std::size_t>(step)) % 40 == 0) {
          walker.step = -walker.step;
        }
        walker.at += walker.step;
        broadphase->setAabb(walker.proxy, walker.at - walker.half, walker.at + walker.half,
                            nullptr);
      }
      broadphase->calculateOverlappingPairs(nullptr);
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(pairs.getNumOverlappingPairs());
    for (Walker& walker : walkers) {
      broadphase->destroyProxy(walker.proxy, nullptr);
    }
    broadphase.reset();
    state.ResumeTiming();
  }
  gDbvtMargin = marginBefore;
  state.SetLabel(scene ? "scene broadphase" : "Bullet's broadphase");
}
BENCHMARK(BM_CrowdBroadphase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bonk
