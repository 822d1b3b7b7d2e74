// The scene's broadphase must keep Bullet's pair list exactly as Bullet's own broadphase does,
// pair for pair and in the same order, however the boxes move: the order decides the order of
// every later contact and solver answer.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/IndexedPairCache.h"
#include "platform/physics/SceneBroadphase.h"

namespace bonk {
namespace {

using PairList = std::vector<std::pair<int, int>>;

PairList PairsOf(btBroadphaseInterface& broadphase) {
  PairList pairs;
  const btBroadphasePairArray& array =
      broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) {
    pairs.emplace_back(array[i].m_pProxy0->getUid(), array[i].m_pProxy1->getUid());
  }
  return pairs;
}

// Both broadphases set up as the physics scene sets up its own.
struct Twin {
  explicit Twin(btScalar prediction) : bullet(&bulletPairs), scene(&scenePairs) {
    for (btDbvtBroadphase* broadphase : {&bullet, static_cast<btDbvtBroadphase*>(&scene)}) {
      broadphase->m_deferedcollide = false;
      broadphase->m_prediction = prediction;
    }
  }

  btHashedOverlappingPairCache bulletPairs;
  IndexedPairCache scenePairs;
  btDbvtBroadphase bullet;
  SceneBroadphase scene;
};

struct Mover {
  btVector3 at;
  btVector3 half;
  btVector3 step;
  btBroadphaseProxy* inBullet = nullptr;
  btBroadphaseProxy* inScene = nullptr;
};

enum class Motion { Walk, Teleport, MostlyStill };

struct MoverRun {
  Motion motion;
  btScalar prediction;
};

class SceneBroadphaseTest : public ::testing::TestWithParam<MoverRun> {
 protected:
  void SetUp() override { marginBefore_ = gDbvtMargin; }
  void TearDown() override { gDbvtMargin = marginBefore_; }

 private:
  btScalar marginBefore_ = 0.0f;
};

TEST_P(SceneBroadphaseTest, KeepsBulletsPairsInBulletsOrder) {
  const MoverRun run = GetParam();
  gDbvtMargin = 0.02f;
  Twin twin(run.prediction);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<Mover> movers;
  constexpr int kMovers = 300;
  constexpr float kField = 12.0f;
  for (int i = 0; i < kMovers; ++i) {
    Mover mover{btVector3(unit(random) * kField, unit(random), unit(random) * kField),
                btVector3(0.3f + 0.2f * unit(random), 0.9f, 0.3f + 0.2f * unit(random)),
                btVector3(unit(random), 0.1f * unit(random), unit(random)) * 0.08f};
    const btVector3 low = mover.at - mover.half;
    const btVector3 high = mover.at + mover.half;
    mover.inBullet = twin.bullet.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
    mover.inScene = twin.scene.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
    movers.push_back(mover);
  }
  std::set<std::pair<int, int>> seen;
  constexpr int kSteps = 120;
  for (int step = 0; step < kSteps; ++step) {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      Mover& mover = movers[i];
      if (run.motion == Motion::MostlyStill && (i + static_cast<std::size_t>(step) / 10) % 5 != 0) {
        continue;
      }
      mover.at += mover.step;
      if (run.motion == Motion::Teleport && i % 7 == static_cast<std::size_t>(step) % 7) {
        mover.at = btVector3(unit(random) * kField, unit(random), unit(random) * kField);
      }
      if (step % 25 == static_cast<int>(i % 25)) {
        mover.step = -mover.step;
      }
      const btVector3 low = mover.at - mover.half;
      const btVector3 high = mover.at + mover.half;
      twin.bullet.setAabb(mover.inBullet, low, high, nullptr);
      twin.scene.setAabb(mover.inScene, low, high, nullptr);
    }
    twin.bullet.calculateOverlappingPairs(nullptr);
    twin.scene.calculateOverlappingPairs(nullptr);
    const PairList expected = PairsOf(twin.bullet);
    ASSERT_EQ(PairsOf(twin.scene), expected) << "after step " << step;
    seen.insert(expected.begin(), expected.end());
  }
  // The run must have made and broken many pairs for the comparison to mean anything.
  EXPECT_GT(seen.size(), static_cast<std::size_t>(kMovers));
  EXPECT_GT(seen.size(), PairsOf(twin.bullet).size() * 2);
  for (Mover& mover : movers) {
    twin.bullet.destroyProxy(mover.inBullet, nullptr);
    twin.scene.destroyProxy(mover.inScene, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Motions, SceneBroadphaseTest,
                         ::testing::Values(MoverRun{Motion::Walk, 0.75f},
                                           MoverRun{Motion::Teleport, 0.75f},
                                           MoverRun{Motion::MostlyStill, 0.75f},
                                           MoverRun{Motion::Walk, 0.0f}));

}  // namespace
}  // namespace bonk
