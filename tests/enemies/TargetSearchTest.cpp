// The enemies' target search through the spawner's grid gives exactly the answer of the walk
// of the whole list: the earliest listed living enemy in sight, whatever lies closer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "EnemyScene.h"
#include "platform/math/Rotation.h"

namespace bonk::test {
namespace {

constexpr glm::vec3 kNorth{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kSouth{0.0f, 0.0f, -1.0f};

LevelData Harmless(int count) {
  LevelData level;
  level.difficulty = AIDifficulty::HarmLess;
  level.totalDifficult = 0;
  level.totalAI = count;
  return level;
}

// Spawn points a few units apart, so that nobody touches anybody while the level fills.
std::vector<glm::vec3> Rows(int count) {
  std::vector<glm::vec3> points;
  for (int i = 0; i < count; ++i) {
    points.push_back(EnemySceneTest::kCentre +
                     glm::vec3(3.0f * static_cast<float>(i % 20) - 30.0f, 0.0f,
                               3.0f * static_cast<float>(i / 20) - 30.0f));
  }
  return points;
}

float Distance(const AIController& a, const AIController& b) {
  return glm::distance(a.transform().Position(), b.transform().Position());
}

// More than 3 ahead and within sight.
bool Sees(const AIController& seeker, const AIController& other) {
  const glm::vec3 d = other.transform().Position() - seeker.transform().Position();
  return glm::dot(d, seeker.transform().Forward()) > 3.0f && glm::length(d) <= seeker.viewRadius;
}

class TargetSearchTest : public EnemySceneTest {};

// Makes random arenas out of a pool of enemies: which are listed and in what order, where they
// stand and face, who is dead, how far each sees.
class ArenaMaker {
 public:
  static constexpr float kCell = 10.0f;

  explicit ArenaMaker(unsigned seed) : random_(seed) {}

  std::vector<Ref<AIController>> List(std::vector<Ref<AIController>> pool,
                                      const std::vector<Ref<AIController>>& destroyed) {
    std::shuffle(pool.begin(), pool.end(), random_);
    pool.resize(Uniform(0, 300));
    // Destroyed enemies stay listed in the game.
    for (const Ref<AIController>& gone : destroyed) {
      if (Chance(0.5f)) {
        pool.insert(pool.begin() + Uniform(0, static_cast<int>(pool.size())), gone);
      }
    }
    if (!pool.empty() && Chance(0.05f)) {
      pool.push_back(pool[static_cast<std::size_t>(Uniform(0, static_cast<int>(pool.size()) - 1))]);
    }
    return pool;
  }

  void Scatter(const std::vector<Ref<AIController>>& list) {
    const float radius = Pick({20.0f, 20.0f, 20.0f, 10.0f, 4.0f, 35.0f, 0.0f, 150.0f});
    std::vector<AIController*> placed;
    for (const Ref<AIController>& ref : list) {
      AIController* enemy = ref.Get();
      if (!enemy) {
        continue;
      }
      enemy->alive = Chance(0.8f);
      enemy->viewRadius = Chance(0.9f) ? radius : Pick({5.0f, 20.0f, 60.0f, -1.0f, kEndless});
      const glm::vec3 facing = Facing();
      enemy->transform().SetPositionAndRotation(Where(placed), LookRotation(facing));
      placed.push_back(enemy);
    }
  }

 private:
  static constexpr float kEndless = std::numeric_limits<float>::infinity();

  int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
  float Real(float from, float to) {
    return std::uniform_real_distribution<float>(from, to)(random_);
  }
  bool Chance(float p) { return Real(0.0f, 1.0f) < p; }
  float Pick(std::initializer_list<float> values) {
    return *(values.begin() + Uniform(0, static_cast<int>(values.size()) - 1));
  }

  glm::vec3 Facing() {
    const float kind = Real(0.0f, 1.0f);
    if (kind < 0.3f) {
      const glm::vec3 axes[] = {kNorth, kSouth, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}};
      return axes[Uniform(0, 3)];
    }
    const float angle = Real(0.0f, 6.2831853f);
    const float tilt = kind < 0.35f ? Real(-0.5f, 0.5f) : 0.0f;
    return glm::normalize(glm::vec3(std::sin(angle), tilt, std::cos(angle)));
  }

  glm::vec3 Where(const std::vector<AIController*>& placed) {
    const float kind = Real(0.0f, 1.0f);
    const float height = Chance(0.8f) ? EnemySceneTest::kHeight : Real(-2.0f, 9.0f);
    if (kind < 0.4f || placed.empty()) {
      // The roaming disc and a little beyond.
      const float r = 95.0f * std::sqrt(Real(0.0f, 1.0f));
      const float a = Real(0.0f, 6.2831853f);
      return {EnemySceneTest::kCentre.x + r * std::cos(a), height, r * std::sin(a)};
    }
    if (kind < 0.55f) {
      // On the lines between cells, one way or both.
      const float x = EnemySceneTest::kCentre.x + kCell * static_cast<float>(Uniform(-9, 9));
      const float z = kCell * static_cast<float>(Uniform(-9, 9));
      return {Chance(0.7f) ? x : x + Real(0.0f, kCell), height,
              Chance(0.7f) ? z : z + Real(0.0f, kCell)};
    }
    const AIController& other =
        *placed[static_cast<std::size_t>(Uniform(0, static_cast<int>(placed.size()) - 1))];
    const glm::vec3 at = other.transform().Position();
    if (kind < 0.75f) {
      // Exactly as far as the other sees, straight ahead of it or along an axis.
      const glm::vec3 along = Chance(0.5f) ? other.transform().Forward() : Facing();
      return at + along * std::max(other.viewRadius, 0.0f);
    }
    if (kind < 0.9f) {
      // A crowd around someone.
      return at + glm::vec3(Real(-8.0f, 8.0f), 0.0f, Real(-8.0f, 8.0f));
    }
    // Far off the arena, alone or beside someone already there.
    if (Chance(0.5f)) {
      return {Real(200.0f, 5000.0f) * (Chance(0.5f) ? 1.0f : -1.0f), height,
              Real(-5000.0f, 5000.0f)};
    }
    return at + glm::vec3(Real(-6.0f, 6.0f), 0.0f, Real(-6.0f, 6.0f)) + glm::vec3(400.0f, 0, 0);
  }

  std::mt19937 random_;
};

TEST_F(TargetSearchTest, TheGridFindsExactlyWhatTheWalkOfTheListFinds) {
  constexpr int kPool = 320;
  Build({Harmless(kPool)}, Rows(kPool));
  Populate();
  std::vector<Ref<AIController>> pool = spawner->ais;
  std::vector<Ref<AIController>> destroyed(pool.end() - 10, pool.end());
  for (const Ref<AIController>& gone : destroyed) {
    world.DestroyImmediate(gone->gameObject());
  }
  pool.resize(pool.size() - destroyed.size());

  int searches = 0;
  int found = 0;
  int notTheNearest = 0;
  int atTheEdge = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    ArenaMaker maker(seed);
    spawner->ais = maker.List(pool, destroyed);
    maker.Scatter(spawner->ais);
    spawner->RefileEnemies();
    // Every listed enemy searches, and a few that the list has left out.
    std::vector<AIController*> seekers;
    for (const Ref<AIController>& ref : spawner->ais) {
      if (ref) {
        seekers.push_back(ref.Get());
      }
    }
    for (std::size_t i = 0; i < 3; ++i) {
      seekers.push_back(pool[i].Get());
    }
    for (AIController* seeker : seekers) {
      const AIController* expected = seeker->FirstEnemyInSightByScan();
      ASSERT_EQ(seeker->FirstEnemyInSight(), expected)
          << "arena " << seed << ", " << seeker->gameObject().Name() << " at ("
          << seeker->transform().Position().x << ", " << seeker->transform().Position().z
          << ") sees " << seeker->viewRadius;
      ++searches;
      if (expected) {
        ++found;
        atTheEdge += Distance(*seeker, *expected) == seeker->viewRadius ? 1 : 0;
        for (const Ref<AIController>& ref : spawner->ais) {
          const AIController* other = ref.Get();
          if (other && other != seeker && other->alive && Sees(*seeker, *other) &&
              Distance(*seeker, *other) < Distance(*seeker, *expected)) {
            ++notTheNearest;
            break;
          }
        }
      }
    }
  }
  // The arenas must be busy enough for the comparison to mean something.
  EXPECT_GT(searches, 30000);
  EXPECT_GT(found, 10000);
  EXPECT_GT(notTheNearest, 5000);
  EXPECT_GT(atTheEdge, 500);
}

TEST_F(TargetSearchTest, TheEarliestListedEnemyInSightWinsOverACloserOne) {
  // The hunter at the centre faces north; ai_1 stands 18 ahead, two cells away, ai_2 only 4.
  Build({Harmless(3)},
        {kCentre, kCentre + glm::vec3(0.0f, 0.0f, 18.0f), kCentre + glm::vec3(0.5f, 0.0f, 4.0f)});
  Populate();
  AIController& hunter = Enemy(0);
  hunter.viewRadius = 20.0f;
  AIController& far = Enemy(1);
  AIController& near = Enemy(2);
  EXPECT_EQ(hunter.FirstEnemyInSight(), &far);

  // Listed the other way round, the closer one comes first.
  std::swap(spawner->ais[1], spawner->ais[2]);
  spawner->RefileEnemies();
  EXPECT_EQ(hunter.FirstEnemyInSight(), &near);
  std::swap(spawner->ais[1], spawner->ais[2]);

  hunter.first = false;
  world.Tick(kFrame);
  EXPECT_EQ(hunter.Target().Get(), &far);
}

TEST_F(TargetSearchTest, AnEnemyCarriedIntoSightBetweenFramesIsFoundThere) {
  Build({Harmless(2)}, {kCentre, kCentre + glm::vec3(50.0f, 0.0f, -50.0f)});
  Populate();
  AIController& hunter = Enemy(0);
  AIController& prey = Enemy(1);
  hunter.first = false;
  world.Tick(kFrame);
  ASSERT_FALSE(hunter.Target());

  Place(prey, hunter.transform().Position() + hunter.transform().Forward() * 8.0f);
  world.Tick(kFrame);
  EXPECT_EQ(hunter.Target().Get(), &prey);
}

// ai_0 searches first and so files everyone; then ai_1, hunting ai_0 at 4.6, steps 0.46 south
// in a frame of 0.1 s, from cells ai_2's sight cannot touch into its sight, where ai_3 stands
// listed later. Listed twice, ai_1 is still met at its first place in the list.
class TargetSearchStepTest : public TargetSearchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TargetSearchStepTest, AStepTakenEarlierInTheFrameIsSeenByALaterSearch) {
  const bool listedTwice = GetParam();
  constexpr float kLongFrame = 0.1f;
  const glm::vec3 watcher = kCentre + glm::vec3(0.0f, 0.0f, 4.9f);
  const glm::vec3 walker = kCentre + glm::vec3(0.0f, 0.0f, 10.2f);
  Build({Harmless(4)}, {kCentre + glm::vec3(-40.0f, 0.0f, 0.0f), walker, watcher,
                        watcher + glm::vec3(1.0f, 0.0f, 4.0f)});
  Populate();
  AIController& filer = Enemy(0);
  AIController& mover = Enemy(1);
  AIController& seeker = Enemy(2);
  AIController& bystander = Enemy(3);
  filer.first = false;
  Place(filer, filer.transform().Position(), kSouth);
  mover.target = filer;
  mover.moveSpeed = AIController::normalMoveSpeed + AIController::speedIncrease;
  mover.SetIsMove(true);
  Place(mover, walker, kSouth);
  seeker.first = false;
  seeker.viewRadius = 5.0f;
  Place(seeker, watcher, kNorth);
  if (listedTwice) {
    spawner->ais = {mover, filer, seeker, bystander, mover};
  }
  ASSERT_EQ(seeker.FirstEnemyInSightByScan(), &bystander);

  world.Tick(kLongFrame);
  ASSERT_LT(mover.transform().Position().z, 10.0f);
  EXPECT_EQ(seeker.Target().Get(), &mover);
}

INSTANTIATE_TEST_SUITE_P(Lists, TargetSearchStepTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "ListedTwice" : "ListedOnce";
                         });

}  // namespace
}  // namespace bonk::test
