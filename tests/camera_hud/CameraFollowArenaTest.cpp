// The follow camera in a real arena: play starts the glide and the camera trails the walking
// player, a kill steps the camera back and widens the view, a swing without a kill repeats the
// step, a revival keeps the offset, and the winning kill flies the camera to the dance
// viewpoint.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemies/EnemyScene.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Joystick.h"

namespace bonk::test {
namespace {

class CameraFollowArenaTest : public EnemySceneTest {
 protected:
  static constexpr glm::vec3 kPlayerAt = kCentre + glm::vec3(60.0f, 0.1f, 0.0f);
  static constexpr glm::vec3 kFarAway = kCentre + glm::vec3(-40.0f, 0.0f, 40.0f);

  // A level of `enemies` enemies standing far away; the first stands in the player's reach
  // when `oneInReach` is set.
  void StartLevel(int enemies, bool oneInReach) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < enemies; ++i) {
      points.push_back(kFarAway + glm::vec3(4.0f * static_cast<float>(i), 0.0f, 0.0f));
    }
    Build({LevelData{AIDifficulty::HarmLess, 0, enemies}}, points, kPlayerAt);
    world.CreateObject("Joystick").AddComponent<Joystick>();
    Populate();
    if (oneInReach) {
      Place(Enemy(0), {kPlayerAt.x, kHeight, kPlayerAt.z + 2.0f}, {0.0f, 0.0f, -1.0f});
    }
    camera->fieldOfView = 60.0f;
    StartPlayWithStandingEnemies();
  }
  void Swing() {
    Tap();
    RunUntil([this] { return player->move || !player->alive; }, 2.0f);
  }
  Transform& Cam() { return cameraFollow->transform(); }
  static float Gap(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }
};

TEST_F(CameraFollowArenaTest, PlayGlidesTheCameraInAndThenItTrailsTheWalkingPlayer) {
  StartLevel(1, false);
  RunUntil([this] { return cameraFollow->follow; }, 2.0f);
  EXPECT_LT(Gap(Cam().LocalPosition(), cameraFollow->followPosition), 1e-3f);
  const glm::vec3 offset = cameraFollow->offset;
  const glm::vec3 start = player->transform().Position();

  input->Push(InputEvent::PointerDown({540.0f, 600.0f}));
  input->Push(InputEvent::SetAxes({0.0f, 1.0f}));
  RunFor(2.0f);
  const glm::vec3 walked = player->transform().Position() - start;
  ASSERT_GT(walked.z, 5.0f);
  // It has come along, lagging behind the wanted position.
  const glm::vec3 wanted = player->transform().Position() + offset;
  EXPECT_GT(Cam().Position().z, start.z + offset.z + 0.5f);
  EXPECT_GT(Gap(Cam().Position(), wanted), 1.0f);
  EXPECT_LT(Gap(Cam().Position(), wanted), glm::length(walked));
}

TEST_F(CameraFollowArenaTest, AKillStepsTheCameraBackAndTheStepRepeatsWithoutOne) {
  StartLevel(2, true);
  Swing();
  ASSERT_EQ(player->points, 2);
  RunFor(0.3f);
  EXPECT_LT(Gap(cameraFollow->scaleOffset, {0.0f, 5.0f, -5.0f}), 1e-4f);
  EXPECT_NEAR(camera->fieldOfView, 60.7f, 1e-4f);

  // Nobody in reach: the scaler still reports growth, so the step runs again.
  Swing();
  RunFor(0.3f);
  EXPECT_EQ(player->points, 2);
  EXPECT_LT(Gap(cameraFollow->scaleOffset, {0.0f, 5.0f, -5.0f}), 1e-4f);
  EXPECT_NEAR(camera->fieldOfView, 61.4f, 1e-4f);

  // A revived player keeps the camera's last growth offset.
  player->DieWithPoints();
  RunFor(2.5f);
  manager->RevivePlayer();
  RunFor(0.5f);
  EXPECT_LT(Gap(cameraFollow->scaleOffset, {0.0f, 5.0f, -5.0f}), 1e-4f);
  EXPECT_TRUE(cameraFollow->follow);
}

TEST_F(CameraFollowArenaTest, TheWinningKillFliesTheCameraToTheDanceViewpoint) {
  StartLevel(1, true);
  RunUntil([this] { return cameraFollow->follow; }, 2.0f);
  Swing();
  ASSERT_TRUE(player->gameComplete);
  EXPECT_FALSE(cameraFollow->follow);
  const glm::vec3 viewpoint = player->camerePos->Position();
  const float flight = Gap(Cam().Position(), viewpoint);
  RunFor(1.2f);
  EXPECT_LT(Gap(Cam().Position(), viewpoint), 0.03f * flight);
  // The growth step of the winning swing still widens the view from the dance's 60.
  EXPECT_NEAR(camera->fieldOfView, 60.7f, 1e-4f);
  const glm::vec3 there = Cam().Position();
  RunFor(1.0f);
  EXPECT_LT(Gap(Cam().Position(), there), 1e-4f);
}

}  // namespace
}  // namespace bonk::test
