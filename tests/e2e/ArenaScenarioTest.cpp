// Levels played headless from the shipped scene: the enemies of a harmless level roam and
// fight for a minute around a player who stands still, and every frame the level's points are
// all still there and every character is still on the floor; the edge wall holds a player who
// walks out; broken scenery scatters on the floor and its coin comes to rest there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "GameScene.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "enemies/EnvObject.h"
#include "flow/GameManager.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "player/PlayerController.h"

namespace bonk::test {
namespace {

// The arena's middle, the floor's top and the inside of its edge wall.
constexpr float kArenaX = -120.0f;
constexpr float kFloorTop = 3.0f;
constexpr float kWalkableRadius = 88.0f;
// Standing characters keep their feet this close to the floor's top.
constexpr float kStandingTolerance = 0.5f;

// The points of every living character of the level.
int LivingPoints(const GameLevel& level) {
  int sum = level.player->alive ? level.player->points : 0;
  for (const Ref<AIController>& enemy : level.spawner->AIS()) {
    if (enemy && enemy->Alive()) {
      sum += enemy->Points();
    }
  }
  return sum;
}

void AddIfOff(std::vector<std::string>& off, const std::string& who, const glm::vec3& at) {
  const float across = std::hypot(at.x - kArenaX, at.z);
  if (across <= kWalkableRadius && std::abs(at.y - kFloorTop) <= kStandingTolerance) {
    return;
  }
  off.push_back(who + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                std::to_string(at.z) + ")");
}

// Where each living character stands that is not on the floor.
std::vector<std::string> CharactersOffTheFloor(const GameLevel& level) {
  std::vector<std::string> off;
  AddIfOff(off, "the player", level.player->transform().Position());
  for (const Ref<AIController>& enemy : level.spawner->AIS()) {
    if (enemy && enemy->Alive()) {
      AddIfOff(off, enemy->gameObject().Name(), enemy->transform().Position());
    }
  }
  return off;
}

TEST(ArenaScenarioTest, HarmlessEnemiesFightForAMinuteAndThePointsStayInTheLevel) {
  GameLevel level(7);
  ASSERT_TRUE(level.spawner);
  ASSERT_TRUE(level.player);
  ASSERT_EQ(level.spawner->levels.front().difficulty, AIDifficulty::HarmLess);
  const int enemies = level.spawner->TotalAICount();
  ASSERT_GT(enemies, 1);
  ASSERT_EQ(static_cast<int>(level.spawner->AIS().size()), enemies);

  level.StartPlay();
  const double end = level.world().ElapsedTime() + 60.0;
  int frame = 0;
  while (level.world().ElapsedTime() < end) {
    level.Frames(1);
    ++frame;
    ASSERT_EQ(LivingPoints(level), enemies + 1) << "frame " << frame;
    const std::vector<std::string> off = CharactersOffTheFloor(level);
    ASSERT_TRUE(off.empty()) << "frame " << frame << ": " << off.front();
  }
  // Nobody on a harmless level hurts the player, and the enemies did fight among themselves.
  EXPECT_TRUE(level.player->alive);
  EXPECT_EQ(level.player->points, 1);
  EXPECT_LT(level.spawner->totalAI, enemies) << "no enemy fell in a minute of play";
  EXPECT_EQ(level.world().HookErrorCount(), 0);
}

std::uint64_t HashAfterPlaying(std::uint64_t seed, float seconds) {
  GameLevel level(seed);
  level.StartPlay();
  level.Frames(static_cast<int>(seconds / kFrame));
  return HashWorldState(level.world());
}

TEST(ArenaScenarioTest, TheSameSeedPlaysTheSameLevel) {
  const std::uint64_t first = HashAfterPlaying(3, 20.0f);
  EXPECT_EQ(HashAfterPlaying(3, 20.0f), first);
  EXPECT_NE(HashAfterPlaying(4, 20.0f), first);
}

float FromArenaMiddle(const glm::vec3& at) {
  return std::hypot(at.x - kArenaX, at.z);
}

// The placed scenery, which would otherwise stand in a test's way.
std::vector<Ref<EnvObject>> PlacedScenery(World& world) {
  std::vector<Ref<EnvObject>> placed;
  for (GameObject* object : world.Objects()) {
    auto* scenery = object->GetComponent<EnvObject>();
    if (scenery && object->ActiveInHierarchy()) {
      placed.emplace_back(scenery);
    }
  }
  return placed;
}

TEST(ArenaScenarioTest, TheEdgeWallStopsAPlayerWalkingOutAndTheCameraFollows) {
  for (const float heading : {0.0f, 37.0f, 100.0f, 205.0f, 290.0f}) {
    SCOPED_TRACE(heading);
    GameLevel level(5);
    for (const Ref<EnvObject>& scenery : PlacedScenery(level.world())) {
      level.world().DestroyImmediate(scenery->gameObject());
    }
    level.player->transform().SetRotation(Euler(0.0f, heading, 0.0f));
    level.StartPlay();
    level.Frames(2);
    level.input->Push(InputEvent::SetAxes({0.0f, 1.0f}));
    // At full speed the wall is under fifteen seconds away.
    level.Frames(static_cast<int>(25.0f / kFrame));
    const glm::vec3 at = level.player->transform().Position();
    EXPECT_GT(FromArenaMiddle(at), kWalkableRadius - 3.0f) << "the walk was held up";
    EXPECT_LE(FromArenaMiddle(at), kWalkableRadius);
    EXPECT_NEAR(at.y, kFloorTop, kStandingTolerance);
    // The camera trailed the player all the way: it is still in the middle part of the view.
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(at);
    EXPECT_GT(onScreen.z, 0.0f);
    EXPECT_NEAR(onScreen.x / static_cast<float>(Screen::Width()), 0.5f, 0.25f);
    EXPECT_NEAR(onScreen.y / static_cast<float>(Screen::Height()), 0.5f, 0.25f);
  }
}

TEST(ArenaScenarioTest, BrokenSceneryScattersOnTheFloorAndItsCoinRestsThere) {
  GameLevel level(9);
  const std::vector<Ref<EnvObject>> placed = PlacedScenery(level.world());
  ASSERT_FALSE(placed.empty());
  for (const Ref<EnvObject>& scenery : placed) {
    SCOPED_TRACE(scenery->gameObject().Name());
    GameObject& coin = *scenery->coinObject;
    scenery->giveCoins = true;
    std::vector<glm::vec3> before;
    for (const Ref<RigidBody>& piece : scenery->bodies) {
      before.push_back(piece->transform().Position());
    }
    scenery->ExplodeTheObject();
    level.Frames(static_cast<int>(1.0f / kFrame));
    int moved = 0;
    for (std::size_t i = 0; i < scenery->bodies.size(); ++i) {
      const glm::vec3 at = scenery->bodies[i]->transform().Position();
      EXPECT_GT(at.y, kFloorTop - 0.1f) << "a piece fell through the floor";
      moved += glm::distance(at, before[i]) > 0.05f ? 1 : 0;
    }
    EXPECT_GT(moved, 0) << "nothing flew apart";

    // The pieces shrink away and the object goes; the coin stays on the floor for the player.
    level.Frames(static_cast<int>(4.5f / kFrame));
    EXPECT_FALSE(scenery->gameObject().ActiveSelf());
    ASSERT_TRUE(coin.ActiveInHierarchy());
    EXPECT_EQ(coin.transform().Parent(), nullptr);
    const glm::vec3 at = coin.transform().Position();
    EXPECT_LE(FromArenaMiddle(at), kWalkableRadius);
    const float halfHeight =
        0.5f * coin.GetComponent<CapsuleCollider>()->height * coin.transform().LossyScale().y;
    EXPECT_NEAR(at.y - kFloorTop, halfHeight, 0.1f) << "the coin stands on its rim on the floor";
    EXPECT_TRUE(coin.GetComponent<RigidBody>()->isKinematic) << "the coin never landed";
  }
}

}  // namespace
}  // namespace bonk::test
