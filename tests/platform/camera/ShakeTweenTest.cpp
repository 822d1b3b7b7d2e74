// The camera shake: it moves its object only while enabled and gives the position back exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/ShakeTween.h"

namespace bonk {
namespace {

// Runs a shake component in a real world and checks what it leaves in its object's position. Each
// test begins with the shake switched off and the object at kStart, enables it, ticks frames of
// 1/60 s, then compares the position with kStart, alone or plus the moves made by another
// component.
class ShakeTweenTest : public ::testing::Test {
 protected:
  ShakeTweenTest() : object(world.CreateObject("Camera")) {
    world.SetRethrowHookErrors(true);
    object.transform().SetLocalPosition(kStart);
    shake = &object.AddComponent<ShakeTween>();
    shake->SetEnabled(false);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Tick(1.0f / 60.0f);
    }
  }
  // Small values with no exact binary form next to larger offsets: taking the offset off
  // again would round them.
  static constexpr glm::vec3 kStart{0.01f, -0.003f, 0.0007f};
  // Must stay declared before object, which is initialised by calling CreateObject on it; members
  // are initialised in declaration order.
  World world;
  GameObject& object;
  ShakeTween* shake = nullptr;
};

TEST_F(ShakeTweenTest, ShakesWithinTheAmplitudeAndRestoresTheExactPosition) {
  shake->amplitude = 0.25f;
  shake->SetEnabled(true);
  EXPECT_NE(object.transform().LocalPosition(), kStart) << "the shake shows at once";
  std::set<std::tuple<float, float, float>> seen;
  for (int i = 0; i < 30; ++i) {
    Run(1);
    const glm::vec3 offset = object.transform().LocalPosition() - kStart;
    // The offset is recovered by a float subtraction, so the bound needs a little slack for
    // rounding.
    EXPECT_LE(std::abs(offset.x), 0.25f + 1e-5f);
    EXPECT_LE(std::abs(offset.y), 0.25f + 1e-5f);
    EXPECT_LE(std::abs(offset.z), 0.25f + 1e-5f);
    seen.emplace(offset.x, offset.y, offset.z);
  }
  EXPECT_GT(seen.size(), 10u) << "it keeps moving";
  shake->SetEnabled(false);
  EXPECT_EQ(object.transform().LocalPosition(), kStart);
  Run(5);
  EXPECT_EQ(object.transform().LocalPosition(), kStart);
}

TEST_F(ShakeTweenTest, HidingTheObjectRestoresItToo) {
  shake->SetEnabled(true);
  Run(3);
  object.SetActive(false);
  EXPECT_EQ(object.transform().LocalPosition(), kStart);
}

class Mover : public Component {
 public:
  void OnPhysicsStep() override { transform().Translate({1.0f, 0.0f, 0.0f}); }
};

TEST_F(ShakeTweenTest, MovesMadeByOthersWhileShakingAreKept) {
  auto& mover = object.AddComponent<Mover>();
  shake->SetEnabled(true);
  Run(30);
  mover.SetEnabled(false);
  // Thirty frames of 1/60 s make about 0.5 s, and 0.5 / 0.02 is 25 steps, so x should end near
  // 25.01. Rounding keeps a quotient just under 25 from being cut to 24.
  const int steps = static_cast<int>(std::lround(world.ElapsedTime() / 0.02));
  shake->SetEnabled(false);
  const glm::vec3 expected = kStart + glm::vec3(static_cast<float>(steps), 0, 0);
  const glm::vec3 actual = object.transform().LocalPosition();
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ShakeTweenTest, ShakingLeavesTheGamesRandomNumbersAlone) {
  Random::InitState(99);
  const float unshaken = Random::Value();
  Random::InitState(99);
  // A single draw from the shared generator while enabling or running would advance it past the
  // first value after seed 99.
  shake->SetEnabled(true);
  Run(20);
  EXPECT_EQ(Random::Value(), unshaken);
}

}  // namespace
}  // namespace bonk
