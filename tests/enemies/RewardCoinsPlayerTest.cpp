// Reward coins and the real player: a coin pays its reward once, whether the player walks into
// it or a coin from scenery broken next to a dead player drops onto the body.
#include <gtest/gtest.h>

#include <string>

#include "EnemyScene.h"
#include "enemies/EnvObject.h"
#include "enemies/RewardCoins.h"
#include "flow/PlayerData.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Joystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace bonk::test {
namespace {

constexpr int kReward = 9;

class RewardCoinsPlayerTest : public EnemySceneTest {
 protected:
  void SetUpLevel() {
    Build({LevelData{AIDifficulty::HarmLess, 0, 1}}, {kCentre + glm::vec3(-40.0f, 0.0f, 40.0f)});
    Populate();
  }

  // A crate floating at `at` with a coin inside that it gives when broken.
  EnvObject& MakeCrate(const glm::vec3& at) {
    World::Batch batch(world);
    GameObject& root = world.CreateObject("Crate");
    root.SetTag("envObj");
    root.transform().SetPosition(at);
    root.AddComponent<BoxCollider>().size = glm::vec3(0.5f);
    auto& crate = root.AddComponent<EnvObject>();
    GameObject& coin = world.CreateObject("Coin", &root.transform());
    coin.SetTag("Obstacle");
    coin.SetActive(false);
    auto& body = coin.AddComponent<RigidBody>();
    auto& capsule = coin.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 0.5f;
    auto& reward = coin.AddComponent<RewardCoins>();
    reward.rewardPrise = kReward;
    reward.body = body;
    reward.speed = 180.0f;
    crate.coinObject = coin;
    batch.Commit();
    crate.giveCoins = true;
    return crate;
  }

  glm::vec3 PlayerAt() const { return player->transform().Position(); }
};

TEST_F(RewardCoinsPlayerTest, ACoinDroppedOnTheDeadPlayerIsCollectedOnce) {
  SetUpLevel();
  StartPlayWithStandingEnemies();
  player->DieWithPoints();
  ASSERT_FALSE(player->alive);
  Frames(2);
  const int before = PlayerData::GetPlayerCoins();

  EnvObject& crate = MakeCrate(PlayerAt() + glm::vec3(0.0f, 3.0f, 0.0f));
  Frames(1);
  crate.ExplodeTheObject();
  RewardCoins& coin = *crate.coinObject->GetComponent<RewardCoins>();
  RunUntil([&] { return PlayerData::GetPlayerCoins() != before; }, 3.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), before + kReward);
  EXPECT_FALSE(coin.gameObject().GetComponent<CapsuleCollider>()->IsEnabled());

  RunFor(2.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), before + kReward);
  EXPECT_LT(coin.transform().LocalScale().x, 0.03f);
  EXPECT_TRUE(coin.gameObject().ActiveSelf());
}

TEST_F(RewardCoinsPlayerTest, WalkingIntoARestingCoinPaysOnce) {
  SetUpLevel();
  world.CreateObject("Joystick").AddComponent<Joystick>();
  StartPlayWithStandingEnemies();
  // Released in front of the player; it drops and rests on the floor.
  EnvObject& crate = MakeCrate(PlayerAt() + glm::vec3(0.0f, 1.0f, 4.0f));
  Frames(1);
  crate.ExplodeTheObject();
  RewardCoins& coin = *crate.coinObject->GetComponent<RewardCoins>();
  RunUntil([&] { return coin.body->isKinematic; }, 3.0f);
  const int before = PlayerData::GetPlayerCoins();

  input->Push(InputEvent::PointerDown({540.0f, 600.0f}));
  input->Push(InputEvent::SetAxes({0.0f, 1.0f}));
  RunUntil([&] { return PlayerData::GetPlayerCoins() != before; }, 3.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), before + kReward);
  // Walking on through where the coin was pays nothing more.
  RunFor(1.5f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), before + kReward);
}

}  // namespace
}  // namespace bonk::test
