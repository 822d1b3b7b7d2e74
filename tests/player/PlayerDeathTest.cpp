// Death visuals: the fallen character lies flat with its hammer and circle hidden, and
// revival stands it up with its size rebuilt.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "player/PlayerDeath.h"

namespace bonk {
namespace {

// The heading of 30 degrees and the scale of 2.6 differ from the defaults, so a revival that
// merely reset the rotation or the scale would be noticed.
class PlayerDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetRethrowHookErrors(true);
    death.hammer = hammer;
    death.baseCircle = circle;
    body.transform().SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    body.transform().SetLocalScale(glm::vec3(2.6f));
  }
  glm::vec3 Angles() const { return body.transform().LocalEulerAngles(); }

  World world;
  GameObject& body = world.CreateObject("Player");
  GameObject& hammer = world.CreateObject("Hammer", &body.transform());
  GameObject& circle = world.CreateObject("Circle", &body.transform());
  PlayerDeath& death = body.AddComponent<PlayerDeath>();
};

// Once the body's forward axis points up, its local z is its height above the floor. Setting only
// that axis to 0.1 flattens the figure while its outline keeps its size.
TEST_F(PlayerDeathTest, DieLaysTheBodyFlatFacingUpAndHidesHammerAndCircle) {
  death.Die();
  const Transform& t = body.transform();
  EXPECT_NEAR(glm::distance(t.Forward(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(t.LocalScale().x, 2.6f, 1e-5f);
  EXPECT_NEAR(t.LocalScale().y, 2.6f, 1e-5f);
  EXPECT_NEAR(t.LocalScale().z, 0.1f, 1e-5f);
  EXPECT_FALSE(hammer.ActiveSelf());
  EXPECT_FALSE(circle.ActiveSelf());
}

// Dying leaves x and y at 2.6, and reviving brings z from 0.1 back to the same value. The heading
// of 30 degrees has to outlast the lying pose.
TEST_F(PlayerDeathTest, ReviveStandsUpKeepingTheHeadingAndRebuildsTheDepth) {
  death.Die();
  death.Revive();
  EXPECT_NEAR(Angle(body.transform().LocalRotation(), Euler(0.0f, 30.0f, 0.0f)), 0.0f, 0.01f);
  EXPECT_NEAR(glm::distance(body.transform().LocalScale(), glm::vec3(2.6f)), 0.0f, 1e-5f);
  EXPECT_TRUE(hammer.ActiveSelf());
  EXPECT_TRUE(circle.ActiveSelf());
}

// Only the turn about the vertical axis is carried over: 15 degrees of tilt are gone after the
// revival and the 30 degrees of heading remain.
TEST_F(PlayerDeathTest, TiltBeforeDeathIsNotRestored) {
  body.transform().SetLocalEulerAngles({15.0f, 30.0f, 0.0f});
  death.Die();
  death.Revive();
  EXPECT_NEAR(Angle(body.transform().LocalRotation(), Euler(0.0f, 30.0f, 0.0f)), 0.0f, 0.01f);
}

// Each link may be empty without stopping the work on the other. The revival in between shows the
// circle again, so the second half starts with both objects active.
TEST_F(PlayerDeathTest, EmptyHammerOrCircleLeavesOnlyTheOtherTouched) {
  death.hammer = nullptr;
  death.Die();
  EXPECT_TRUE(hammer.ActiveSelf());
  EXPECT_FALSE(circle.ActiveSelf());
  death.Revive();
  EXPECT_TRUE(circle.ActiveSelf());

  death.hammer = hammer;
  death.baseCircle = nullptr;
  death.Die();
  EXPECT_FALSE(hammer.ActiveSelf());
  EXPECT_TRUE(circle.ActiveSelf());
}

}  // namespace
}  // namespace bonk
