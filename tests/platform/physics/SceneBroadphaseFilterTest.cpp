// The scene's broadphase skips overlaps it is already paired with. That must not change the
// pair list while the filter changes its mind about boxes that still overlap, nor when objects
// leave and come back where others stand: Bullet's own broadphase with Bullet's own pair cache
// is the reference, pair for pair and in order.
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

PairList PairsOf(const btOverlappingPairCache& cache) {
  PairList pairs;
  const btBroadphasePairArray& array =
      const_cast<btOverlappingPairCache&>(cache).getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) {
    pairs.emplace_back(array[i].m_pProxy0->getUid(), array[i].m_pProxy1->getUid());
  }
  return pairs;
}

// What the filter looks at, shared by an object's proxies in both broadphases.
struct Switches {
  bool on = true;
  int kind = 0;
};

// Objects of kind 2 never meet each other; objects switched off meet nothing.
class SwitchFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
    const auto* a = static_cast<const Switches*>(first->m_clientObject);
    const auto* b = static_cast<const Switches*>(second->m_clientObject);
    return a->on && b->on && !(a->kind == 2 && b->kind == 2);
  }
};

struct Twin {
  Twin(bool deferred) : bullet(&bulletPairs), scene(&scenePairs) {
    bulletPairs.setOverlapFilterCallback(&filter);
    scenePairs.setOverlapFilterCallback(&filter);
    for (btDbvtBroadphase* broadphase : {&bullet, static_cast<btDbvtBroadphase*>(&scene)}) {
      broadphase->m_deferedcollide = deferred;
      broadphase->m_prediction = 0.75f;
    }
  }
  ~Twin() {
    bulletPairs.setOverlapFilterCallback(nullptr);
    scenePairs.setOverlapFilterCallback(nullptr);
  }

  SwitchFilter filter;
  btHashedOverlappingPairCache bulletPairs;
  IndexedPairCache scenePairs;
  btDbvtBroadphase bullet;
  SceneBroadphase scene;
};

struct Mover {
  btVector3 at;
  btVector3 half;
  btVector3 step;
  std::unique_ptr<Switches> switches;
  btBroadphaseProxy* inBullet = nullptr;
  btBroadphaseProxy* inScene = nullptr;

  void Enter(Twin& twin) {
    const btVector3 low = at - half;
    const btVector3 high = at + half;
    inBullet = twin.bullet.createProxy(low, high, 0, switches.get(), 1, -1, nullptr);
    inScene = twin.scene.createProxy(low, high, 0, switches.get(), 1, -1, nullptr);
  }
  void Leave(Twin& twin) {
    twin.bullet.destroyProxy(inBullet, nullptr);
    twin.scene.destroyProxy(inScene, nullptr);
  }
};

std::set<std::pair<int, int>> Gained(const PairList& before, const PairList& after) {
  std::set<std::pair<int, int>> gained(after.begin(), after.end());
  for (const auto& pair : before) {
    gained.erase(pair);
  }
  return gained;
}

bool Touches(const std::pair<int, int>& pair, const std::set<int>& uids) {
  return uids.contains(pair.first) || uids.contains(pair.second);
}

class SceneBroadphaseFilterTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { marginBefore_ = gDbvtMargin; }
  void TearDown() override { gDbvtMargin = marginBefore_; }

 private:
  btScalar marginBefore_ = 0.0f;
};

TEST_P(SceneBroadphaseFilterTest, KeepsBulletsPairsAsFilterAndObjectsChange) {
  gDbvtMargin = 0.02f;
  Twin twin(GetParam());
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> pick(0, 99);
  // A crowded field, so that most boxes overlap several others all the time.
  constexpr int kMovers = 200;
  constexpr float kField = 5.0f;
  std::vector<Mover> movers;
  for (int i = 0; i < kMovers; ++i) {
    Mover mover{btVector3(unit(random) * kField, 0.2f * unit(random), unit(random) * kField),
                btVector3(0.4f + 0.2f * unit(random), 0.9f, 0.4f + 0.2f * unit(random)),
                btVector3(unit(random), 0.1f * unit(random), unit(random)) * 0.1f,
                std::make_unique<Switches>()};
    mover.switches->kind = i % 3;
    mover.Enter(twin);
    movers.push_back(std::move(mover));
  }
  PairList before = PairsOf(twin.bulletPairs);
  int gainedBySwitch = 0;
  int gainedByReturn = 0;
  constexpr int kSteps = 150;
  for (int step = 0; step < kSteps; ++step) {
    std::set<int> switched;
    std::set<int> returned;
    for (std::size_t i = 0; i < movers.size(); ++i) {
      Mover& mover = movers[i];
      const int roll = pick(random);
      if (roll < 4) {
        mover.switches->on = !mover.switches->on;
        switched.insert(mover.inBullet->getUid());
      } else if (roll < 7) {
        mover.switches->kind = (mover.switches->kind + 1) % 3;
        switched.insert(mover.inBullet->getUid());
      } else if (roll < 9) {
        // Gone and back where it stood: its new proxies overlap its old partners.
        mover.Leave(twin);
        mover.Enter(twin);
        returned.insert(mover.inBullet->getUid());
      }
      mover.at += mover.step;
      if (step % 30 == static_cast<int>(i % 30)) {
        mover.step = -mover.step;
      }
      const btVector3 low = mover.at - mover.half;
      const btVector3 high = mover.at + mover.half;
      twin.bullet.setAabb(mover.inBullet, low, high, nullptr);
      twin.scene.setAabb(mover.inScene, low, high, nullptr);
    }
    twin.bullet.calculateOverlappingPairs(nullptr);
    twin.scene.calculateOverlappingPairs(nullptr);
    const PairList expected = PairsOf(twin.bulletPairs);
    ASSERT_EQ(PairsOf(twin.scenePairs), expected) << "after step " << step;
    for (const auto& pair : Gained(before, expected)) {
      gainedBySwitch += Touches(pair, switched) ? 1 : 0;
      gainedByReturn += Touches(pair, returned) ? 1 : 0;
    }
    before = expected;
  }
  // The comparison means something only if pairs came and went for both reasons.
  EXPECT_GT(gainedBySwitch, 100);
  EXPECT_GT(gainedByReturn, 100);
  for (Mover& mover : movers) {
    mover.Leave(twin);
  }
  EXPECT_EQ(twin.scenePairs.getNumOverlappingPairs(), 0);
}

INSTANTIATE_TEST_SUITE_P(PairSearch, SceneBroadphaseFilterTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "AtStep" : "WhenBoxesGrow";
                         });

}  // namespace
}  // namespace bonk
