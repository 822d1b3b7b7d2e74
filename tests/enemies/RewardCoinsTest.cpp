// Reward coins with real physics: the spin about the world's up axis, the drop that comes to
// rest on the floor, and the pick-up that freezes the coin and shrinks it to almost nothing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "EnvObjectScenery.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace bonk::test {
namespace {

class RewardCoinsTest : public SceneryTest {
 protected:
  // A coin released from a crate standing on the floor, its top at `height`.
  RewardCoins& ReleasedCoin(float height) {
    EnvObject& crate = MakeBreakable("Crate", {0.0f, height - 0.5f, 0.0f}, 0);
    crate.giveCoins = true;
    Frames(1);
    crate.ExplodeTheObject();
    return *crate.coinObject->GetComponent<RewardCoins>();
  }
};

TEST_F(RewardCoinsTest, SpinsAboutTheWorldUpAxisAtItsSpeed) {
  RewardCoins& coin = ReleasedCoin(0.5f);
  coin.body->isKinematic = true;
  // Standing on its edge: its own up axis lies along world z.
  coin.transform().SetRotation(Euler(90.0f, 0.0f, 0.0f));
  coin.speed = 90.0f;
  const glm::vec3 right = coin.transform().Right();
  const glm::vec3 up = coin.transform().Up();
  RunFor(1.0f);
  // A quarter turn about world y, not about the coin's own axes.
  EXPECT_NEAR(SignedAngle(right, coin.transform().Right(), {0.0f, 1.0f, 0.0f}), 90.0f, 0.5f);
  EXPECT_NEAR(SignedAngle(up, coin.transform().Up(), {0.0f, 1.0f, 0.0f}), 90.0f, 0.5f);
  EXPECT_NEAR(coin.transform().Up().y, 0.0f, 1e-4f);
}

TEST_F(RewardCoinsTest, AReleasedCoinFallsSpinningAndRestsWhereItLands) {
  RewardCoins& coin = ReleasedCoin(4.0f);
  const float startHeight = coin.transform().Position().y;
  ASSERT_FALSE(coin.body->isKinematic);
  const glm::vec3 forward = coin.transform().Forward();
  Frames(10);
  EXPECT_FALSE(coin.body->isKinematic);
  EXPECT_LT(coin.transform().Position().y, startHeight - 0.1f);
  // Still spinning in the air.
  EXPECT_GT(Angle(forward, coin.transform().Forward()), 10.0f);

  RunUntil([&] { return coin.body->isKinematic; }, 3.0f);
  const glm::vec3 landed = coin.transform().Position();
  EXPECT_LT(landed.y, 0.6f);
  RunFor(1.0f);
  EXPECT_LT(glm::distance(coin.transform().Position(), landed), 1e-4f);
  // It keeps spinning where it rests.
  const glm::vec3 resting = coin.transform().Forward();
  Frames(10);
  EXPECT_GT(Angle(resting, coin.transform().Forward()), 10.0f);
}

TEST_F(RewardCoinsTest, TouchingSomethingOtherThanTheFloorDoesNotStopTheFall) {
  RewardCoins& coin = ReleasedCoin(4.0f);
  World::Batch batch(world);
  GameObject& ledge = world.CreateObject("Ledge");
  ledge.transform().SetPosition({0.0f, 2.0f, 0.0f});
  ledge.AddComponent<BoxCollider>().size = {1.0f, 0.2f, 1.0f};
  batch.Commit();
  RunFor(0.6f);
  ASSERT_LT(coin.transform().Position().y, 2.6f);
  EXPECT_FALSE(coin.body->isKinematic);
}

TEST_F(RewardCoinsTest, ACoinPickedUpInTheAirFreezesAndShrinksButStays) {
  RewardCoins& coin = ReleasedCoin(4.0f);
  Frames(5);
  const glm::vec3 caught = coin.transform().Position();
  coin.Dissolve();
  EXPECT_FALSE(coin.gameObject().GetComponent<CapsuleCollider>()->IsEnabled());
  EXPECT_TRUE(coin.body->constraints.IsFreezeAll());

  Frames(25);
  const float halfway = coin.transform().LocalScale().x;
  EXPECT_GT(halfway, 0.3f);
  EXPECT_LT(halfway, 0.7f);
  RunFor(1.5f);
  EXPECT_LT(glm::distance(coin.transform().Position(), caught), 0.05f);
  EXPECT_LT(coin.transform().LocalScale().x, 0.03f);
  EXPECT_GE(coin.transform().LocalScale().x, 0.0f);
  EXPECT_TRUE(coin.gameObject().ActiveSelf());
}

TEST_F(RewardCoinsTest, ACoinWithoutItsBodyIsNamedInTheError) {
  RewardCoins& coin = ReleasedCoin(0.5f);
  coin.body = nullptr;
  try {
    coin.Dissolve();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("/Coin: RewardCoins.body is empty"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace bonk::test
