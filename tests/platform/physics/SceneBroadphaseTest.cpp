// The scene's broadphase must keep Bullet's pair list exactly as Bullet's own broadphase does,
// pair for pair and in the same order, however the boxes move: the order decides the order of
// every later contact and solver answer.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// Scattered boxes of many sizes, or unit boxes on whole cells whose faces touch exactly.
enum class Layout { Scatter, Cells };

struct MoverRun {
  Motion motion;
  btScalar prediction;
  Layout layout = Layout::Scatter;
};

struct Twin;
std::vector<Mover> PlaceMovers(Layout layout, Twin& twin, std::mt19937& random);
btVector3 SomewhereIn(Layout layout, std::mt19937& random);
void SetBoth(Twin& twin, const Mover& mover);

class SceneBroadphaseTest : public ::testing::TestWithParam<MoverRun> {
 protected:
  void SetUp() override { marginBefore_ = gDbvtMargin; }
  void TearDown() override { gDbvtMargin = marginBefore_; }

 private:
  btScalar marginBefore_ = 0.0f;
};

constexpr float kField = 12.0f;
constexpr int kCells = 10;

btVector3 SomewhereIn(Layout layout, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  if (layout == Layout::Cells) {
    std::uniform_int_distribution<int> cell(-kCells, kCells);
    return btVector3(static_cast<float>(cell(random)), 0.0f, static_cast<float>(cell(random)));
  }
  return btVector3(unit(random) * kField, unit(random), unit(random) * kField);
}

void SetBoth(Twin& twin, const Mover& mover) {
  const btVector3 low = mover.at - mover.half;
  const btVector3 high = mover.at + mover.half;
  twin.bullet.setAabb(mover.inBullet, low, high, nullptr);
  twin.scene.setAabb(mover.inScene, low, high, nullptr);
}

std::vector<Mover> PlaceMovers(Layout layout, Twin& twin, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  constexpr int kMovers = 300;
  std::vector<Mover> movers;
  for (int i = 0; i < kMovers; ++i) {
    Mover mover{SomewhereIn(layout, random), btVector3(0.5f, 0.5f, 0.5f),
                btVector3(i % 2 == 0 ? 1.0f : 0.0f, 0.0f, i % 2 == 0 ? 0.0f : 1.0f)};
    if (layout == Layout::Scatter) {
      mover.half = btVector3(0.3f + 0.2f * unit(random), 0.9f, 0.3f + 0.2f * unit(random));
      mover.step = btVector3(unit(random), 0.1f * unit(random), unit(random)) * 0.08f;
    }
    const btVector3 low = mover.at - mover.half;
    const btVector3 high = mover.at + mover.half;
    mover.inBullet = twin.bullet.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
    mover.inScene = twin.scene.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
    movers.push_back(mover);
  }
  return movers;
}

TEST_P(SceneBroadphaseTest, KeepsBulletsPairsInBulletsOrder) {
  const MoverRun run = GetParam();
  // Without margin, boxes on whole cells touch face to face: such a pair must be met too.
  gDbvtMargin = run.layout == Layout::Cells ? 0.0f : 0.02f;
  Twin twin(run.prediction);
  std::mt19937 random(7);
  std::vector<Mover> movers = PlaceMovers(run.layout, twin, random);
  const int kMovers = static_cast<int>(movers.size());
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
        mover.at = SomewhereIn(run.layout, random);
      }
      if (step % 25 == static_cast<int>(i % 25)) {
        mover.step = -mover.step;
      }
      SetBoth(twin, mover);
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
                                           MoverRun{Motion::Walk, 0.0f},
                                           MoverRun{Motion::Walk, 0.0f, Layout::Cells},
                                           MoverRun{Motion::Teleport, 0.75f, Layout::Cells}));

// Boxes filed one after another along a line build a tree far deeper than it is wide; a long
// box that sweeps over the whole row then meets a node at every level of it.
TEST_F(SceneBroadphaseTest, KeepsBulletsPairsInADeepTree) {
  gDbvtMargin = 0.02f;
  Twin twin(0.75f);
  std::vector<Mover> row;
  constexpr int kRow = 400;
  for (int i = 0; i < kRow; ++i) {
    Mover box{btVector3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f), btVector3(0.5f, 0.5f, 0.5f),
              btVector3(0.0f, 0.0f, 0.0f)};
    const btVector3 low = box.at - box.half;
    const btVector3 high = box.at + box.half;
    box.inBullet = twin.bullet.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
    box.inScene = twin.scene.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
    row.push_back(box);
  }
  ASSERT_GT(btDbvt::maxdepth(twin.scene.m_sets[0].m_root), 100);
  Mover sweeper{btVector3(kRow, 0.0f, -3.0f), btVector3(kRow + 1.0f, 0.5f, 0.5f),
                btVector3(0.0f, 0.0f, 0.4f)};
  const btVector3 low = sweeper.at - sweeper.half;
  const btVector3 high = sweeper.at + sweeper.half;
  sweeper.inBullet = twin.bullet.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
  sweeper.inScene = twin.scene.createProxy(low, high, 0, nullptr, 1, -1, nullptr);
  std::size_t most = 0;
  for (int step = 0; step < 16; ++step) {
    sweeper.at += sweeper.step;
    SetBoth(twin, sweeper);
    twin.bullet.calculateOverlappingPairs(nullptr);
    twin.scene.calculateOverlappingPairs(nullptr);
    const PairList expected = PairsOf(twin.bullet);
    ASSERT_EQ(PairsOf(twin.scene), expected) << "after step " << step;
    most = std::max(most, expected.size());
  }
  // The sweep met the whole row, and the row's tree was still deep when it did.
  EXPECT_EQ(most, static_cast<std::size_t>(kRow));
  EXPECT_GT(std::max(btDbvt::maxdepth(twin.scene.m_sets[0].m_root),
                     btDbvt::maxdepth(twin.scene.m_sets[1].m_root)),
            100);
  row.push_back(sweeper);
  for (Mover& box : row) {
    twin.bullet.destroyProxy(box.inBullet, nullptr);
    twin.scene.destroyProxy(box.inScene, nullptr);
  }
}

}  // namespace
}  // namespace bonk
