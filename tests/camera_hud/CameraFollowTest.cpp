// The follow camera in a small world: facing its point before play, the glide into the follow
// pose, trailing, the growth steps with their offsets and field of view, and the dance flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <ostream>
#include <vector>

#include "camera_hud/CameraFollow.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "player/ObjectScaler.h"

namespace bonk {
namespace {

// Runs a camera with CameraFollow in a world of its own, in fixed frames of 0.02 seconds, and
// compares its pose, offset and field of view after counted frames. The fixture wires camera,
// player, scaler and look-at point and runs one frame before a test body starts. Trailing tests
// call GlideIn first, because the offset to the player is measured when the glide ends. Growth
// tests go through SetNewScaleOffset, which takes one minus the points and depends on the scaler's
// increasing flag being set beforehand. Fifty frames make one second, so frame counts below read
// as durations.
constexpr float kFrame = 0.02f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_LE(glm::distance(actual, expected), tolerance)
      << "actual (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
      << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class CameraFollowTest : public ::testing::Test {
 protected:
  CameraFollowTest() {
    // Lets an exception thrown inside a component hook come out of Tick. The missing-target test
    // at the end catches it there.
    world.SetRethrowHookErrors(true);
    World::Batch batch(world);
    // The camera sits under a rig so that local and world poses differ.
    GameObject& rig = world.CreateObject("Rig");
    rig.transform().SetPosition({2.0f, 1.0f, -3.0f});
    GameObject& object = world.CreateObject("Camera", &rig.transform());
    // The rig is not turned, so the world position is the plain sum: (2, 1, -3) + (0, 30, -40) =
    // (2, 31, -43).
    object.transform().SetLocalPosition({0.0f, 30.0f, -40.0f});
    camera = object.AddComponent<Camera>();
    follow = object.AddComponent<CameraFollow>();

    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({0.0f, 1.0f, 0.0f});
    scaler = player.AddComponent<ObjectScaler>();
    lookAt = world.CreateObject("LookAt").transform();
    lookAt->SetPosition({5.0f, 0.0f, 10.0f});

    follow->target = player.transform();
    follow->lookAtTarget = lookAt;
    follow->playerScaler = scaler;
    follow->followPosition = {0.0f, 15.0f, -15.0f};
    follow->followRotation = Euler(45.0f, 0.0f, 0.0f);
    // The first frame runs only after every reference is filled in, since a frame with an empty
    // target throws.
    batch.Commit();
    world.Tick(kFrame);
  }

  Transform& CameraTransform() { return follow->transform(); }
  Transform& Player() { return *follow->target; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.Tick(kFrame);
    }
  }
  // The limit counts from the current world time, and the condition is tested before the first
  // frame, so a condition that already holds costs no frame. A timeout leaves only this helper:
  // the test is marked failed but its next lines still run.
  template <class Condition>
  void RunUntil(Condition condition, float limit) {
    const double end = world.ElapsedTime() + limit;
    while (!condition()) {
      ASSERT_LT(world.ElapsedTime(), end) << "condition not reached in time";
      world.Tick(kFrame);
    }
  }
  void GlideIn() {
    follow->SetCameraToFollow();
    RunUntil([this] { return follow->follow; }, 2.0f);
  }
  // One growth step for a player holding `points`, run to its end.
  void Grow(int points) {
    // Must be set before the call: with the flag off, SetNewScaleOffset changes neither offset nor
    // view.
    scaler->increasing = true;
    follow->SetNewScaleOffset(1 - points);
    // Fifteen frames are 0.3 seconds, enough for a step of 0.2 seconds to finish.
    Frames(15);
  }

  // Members are destroyed in reverse order, so the Refs below go before the world whose objects
  // they point to.
  World world;
  Ref<Camera> camera;
  Ref<CameraFollow> follow;
  Ref<ObjectScaler> scaler;
  Ref<Transform> lookAt;
};

TEST_F(CameraFollowTest, BeforePlayItStaysPutAndFacesItsPointEveryFrame) {
  const glm::vec3 start = CameraTransform().Position();
  EXPECT_FALSE(follow->follow);
  EXPECT_EQ(follow->cam, camera.Get());
  for (const glm::vec3& point : {glm::vec3(5, 0, 10), glm::vec3(-20, 3, 0), glm::vec3(0, 31, 0)}) {
    lookAt->SetPosition(point);
    Frames(3);
    const glm::vec3 towards = glm::normalize(point - CameraTransform().Position());
    // A dot product of 0.99999 allows an error of about a quarter of a degree.
    EXPECT_GT(glm::dot(CameraTransform().Forward(), towards), 0.99999f);
  }
  EXPECT_EQ(CameraTransform().Position(), start);
}

TEST_F(CameraFollowTest, GlideEasesIntoTheFollowPoseWithinASecondThenTrails) {
  const glm::vec3 from = CameraTransform().LocalPosition();
  const float way = glm::distance(from, follow->followPosition);
  const double started = world.ElapsedTime();
  follow->SetCameraToFollow();
  Frames(10);
  // Eases out: most of the way after a fifth of the glide, but not there yet.
  const float left = glm::distance(CameraTransform().LocalPosition(), follow->followPosition);
  // The way is about 29 units and ten frames are 0.2 seconds. A glide at constant speed would
  // still have 0.8 of it left and fail the upper bound, so the limits prove the easing.
  EXPECT_GT(left, 0.1f * way);
  EXPECT_LT(left, 0.6f * way);
  EXPECT_FALSE(follow->follow);

  RunUntil([this] { return follow->follow; }, 2.0f);
  const double took = world.ElapsedTime() - started;
  EXPECT_GT(took, 0.95);
  EXPECT_LT(took, 1.1);
  ExpectNear(CameraTransform().LocalPosition(), follow->followPosition, 1e-3f);
  // The offset is measured from wherever the glide ended, in world space.
  ExpectNear(follow->offset, CameraTransform().Position() - Player().Position(), 1e-5f);
  ExpectNear(follow->initialPosition, CameraTransform().Position(), 1e-5f);

  // Trailing a player who stands still starts without a jolt.
  const glm::vec3 settled = CameraTransform().Position();
  Frames(5);
  ExpectNear(CameraTransform().Position(), settled, 1e-4f);
}

TEST_F(CameraFollowTest, GlideEndsInTheAuthoredLocalPoseWhenNothingTurnsTheCamera) {
  // With a look-at point set, the camera is turned to it every frame and would not end in the
  // stored rotation.
  follow->lookAtTarget = nullptr;
  CameraTransform().SetLocalPosition({4.0f, 12.0f, -9.0f});
  CameraTransform().SetLocalRotation(Euler(30.0f, 20.0f, 0.0f));
  // Copies the current local pose into the follow pose. The camera is then moved away, so the
  // glide has to bring it back.
  follow->SetFollowCords();
  EXPECT_EQ(follow->followPosition, glm::vec3(4.0f, 12.0f, -9.0f));
  EXPECT_LT(Angle(follow->followRotation, Euler(30.0f, 20.0f, 0.0f)), 1e-3f);

  CameraTransform().SetLocalPosition({0.0f, 30.0f, -40.0f});
  CameraTransform().SetLocalRotation(kIdentityRotation);
  // Stopped before the trailing could move the camera on.
  follow->speed = 0.0f;
  GlideIn();
  ExpectNear(CameraTransform().LocalPosition(), {4.0f, 12.0f, -9.0f}, 1e-3f);
  EXPECT_LT(Angle(CameraTransform().LocalRotation(), Euler(30.0f, 20.0f, 0.0f)), 0.1f);
}

TEST_F(CameraFollowTest, PlayerCordsStoreTheLocalPoseWithoutTouchingTheFollowPose) {
  CameraTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  CameraTransform().SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));
  follow->SetPlayerCords();
  EXPECT_EQ(follow->playerPosition, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_LT(Angle(follow->playerRotation, Euler(0.0f, 90.0f, 0.0f)), 1e-3f);
  // Still the fixture's value, which shows that the two stored poses are separate.
  EXPECT_EQ(follow->followPosition, glm::vec3(0.0f, 15.0f, -15.0f));
}

TEST_F(CameraFollowTest, TrailingClosesAboutOnePercentOfTheGapEachStep) {
  GlideIn();
  Player().SetPosition(Player().Position() + glm::vec3(10.0f, 0.0f, 0.0f));
  Frames(1);  // the frame hook learns the new wanted position
  // Copied once: the player stands still from here on, so all the gaps below are measured to the
  // same point.
  const glm::vec3 wanted = follow->newPosition;
  ExpectNear(wanted, Player().Position() + follow->offset, 1e-5f);
  const float gap = glm::distance(CameraTransform().Position(), wanted);
  ASSERT_GT(gap, 9.0f);

  Frames(1);
  const float afterOne = glm::distance(CameraTransform().Position(), wanted);
  EXPECT_NEAR(afterOne / gap, 0.99f, 0.002f);
  Frames(49);
  // 0.99 to the 50th power.
  EXPECT_NEAR(glm::distance(CameraTransform().Position(), wanted) / gap, 0.605f, 0.03f);
}

TEST_F(CameraFollowTest, TrailingTurnsTheCameraTowardsThePlayerWhenNothingElseTurnsIt) {
  follow->lookAtTarget = nullptr;
  GlideIn();
  // Recomputed on each call, as the camera moves as well as turns. The angle is in degrees.
  const auto facing = [this] {
    return Angle(CameraTransform().Forward(), Player().Position() - CameraTransform().Position());
  };
  const float before = facing();
  ASSERT_GT(before, 5.0f);
  Frames(1);
  // One frame at the default speed closes less than a twentieth of the angle. The higher speed
  // below lets the turn finish within 100 frames.
  EXPECT_GT(facing(), 0.95f * before);
  EXPECT_LT(facing(), before);
  follow->speed = 20.0f;
  Frames(100);
  EXPECT_LT(facing(), 0.5f);
}

// Each point after the first adds 5 up and 5 back, up to 35: four points give (0, 15, -15), while
// eight and twenty points both give (0, 35, -35).
struct GrowthCase {
  int points;
  glm::vec3 offset;
};

TEST_F(CameraFollowTest, GrowthStepsFollowTheOffsetTable) {
  const std::vector<GrowthCase> table = {
      {1, {0, 0, 0}},    {2, {0, 5, -5}},    {3, {0, 10, -10}}, {4, {0, 15, -15}},
      {5, {0, 20, -20}}, {6, {0, 25, -25}},  {7, {0, 30, -30}}, {8, {0, 35, -35}},
      {9, {0, 35, -35}}, {20, {0, 35, -35}},
  };
  for (const GrowthCase& row : table) {
    // Rows share one camera, so each step starts from the offset the row before left and must
    // still end on its own value.
    Grow(row.points);
    ExpectNear(follow->scaleOffset, row.offset, 1e-3f);
    ExpectNear(CameraFollow::ScaleOffsetFor(1 - row.points), row.offset, 1e-3f);
  }
}

TEST_F(CameraFollowTest, AGrowthStepTakesAFifthOfASecondAndMovesTheWantedPosition) {
  GlideIn();
  const glm::vec3 before = follow->newPosition;
  scaler->increasing = true;
  follow->SetNewScaleOffset(1 - 3);
  // Five frames are 0.1 of the step's 0.2 seconds. The six after them bring it to 0.22, just past
  // the end.
  Frames(5);
  // Halfway there.
  EXPECT_GT(follow->scaleOffset.y, 3.0f);
  EXPECT_LT(follow->scaleOffset.y, 8.0f);
  Frames(6);
  ExpectNear(follow->scaleOffset, {0.0f, 10.0f, -10.0f}, 1e-4f);
  // The player has not moved, so the wanted position shifts by exactly the growth offset.
  ExpectNear(follow->newPosition - before, {0.0f, 10.0f, -10.0f}, 1e-3f);
}

TEST_F(CameraFollowTest, APulseMovesNothing) {
  // Starts from an offset that is not zero, so a reset would show as well as a step to the (0, 20,
  // -20) of five points.
  Grow(3);
  const float fieldOfView = camera->fieldOfView;
  scaler->increasing = false;
  follow->SetNewScaleOffset(1 - 5);
  Frames(15);
  ExpectNear(follow->scaleOffset, {0.0f, 10.0f, -10.0f}, 1e-4f);
  EXPECT_EQ(camera->fieldOfView, fieldOfView);
}

// A step adds 0.7 and then clamps to 60 to 68: 59 becomes 59.7 and is raised to 60, 59.9 becomes
// 60.6, and 67.5 becomes 68.2 and is cut to 68.
struct FieldOfViewCase {
  float start;
  float afterOneStep;
};

TEST_F(CameraFollowTest, EveryCompletedStepWidensTheViewWithinSixtyToSixtyEight) {
  const std::vector<FieldOfViewCase> table = {
      {40.0f, 60.0f}, {59.0f, 60.0f}, {59.9f, 60.6f}, {60.0f, 60.7f},
      {65.0f, 65.7f}, {67.5f, 68.0f}, {68.0f, 68.0f}, {90.0f, 68.0f},
  };
  for (const FieldOfViewCase& row : table) {
    camera->fieldOfView = row.start;
    // The same growth again, as after a swing that killed nobody: it still widens the view.
    Grow(2);
    EXPECT_NEAR(camera->fieldOfView, row.afterOneStep, 1e-4f) << "from " << row.start;
  }
  for (int i = 0; i < 20; ++i) {
    Grow(2);
  }
  EXPECT_EQ(camera->fieldOfView, 68.0f);
}

TEST_F(CameraFollowTest, OfOverlappingGrowthStepsTheLaterOneWins) {
  struct Overlap {
    int firstPoints;
    int laterPoints;
  };
  // A larger step after a smaller one, the reverse, and two equal ones. The pair 4 then 2 must end
  // at (0, 5, -5), so the later step wins even when it is the smaller.
  for (const Overlap& run : {Overlap{2, 4}, Overlap{4, 2}, Overlap{3, 3}}) {
    follow->scaleOffset = glm::vec3(0.0f);
    camera->fieldOfView = 60.0f;
    scaler->increasing = true;
    follow->SetNewScaleOffset(1 - run.firstPoints);
    // Two frames are 0.04 seconds, so the first step is still running when the second starts.
    Frames(2);
    follow->SetNewScaleOffset(1 - run.laterPoints);
    Frames(3);
    // Both are writing; the earlier one ends first.
    Frames(15);
    ExpectNear(follow->scaleOffset, CameraFollow::ScaleOffsetFor(1 - run.laterPoints), 1e-4f);
    // Each completed step widened the view.
    EXPECT_NEAR(camera->fieldOfView, 61.4f, 1e-4f);
  }
}

TEST_F(CameraFollowTest, DanceFlightEndsAtTheViewpointWithoutASnapAndStaysThere) {
  GlideIn();
  // Widens the view first, so that the return to 60 below can be seen. It happens within the call,
  // before any frame runs.
  Grow(4);
  ASSERT_GT(camera->fieldOfView, 60.0f);
  GameObject& viewpoint = world.CreateObject("DancePoint");
  viewpoint.transform().SetPosition({6.0f, 4.0f, 8.0f});
  const glm::vec3 start = CameraTransform().Position();
  const float flight = glm::distance(start, viewpoint.transform().Position());

  follow->SetCameraForPlayerDance(viewpoint.transform());
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_FALSE(follow->follow);

  std::vector<float> steps;
  glm::vec3 last = CameraTransform().Position();
  for (int i = 0; i < 60; ++i) {
    world.Tick(kFrame);
    steps.push_back(glm::distance(CameraTransform().Position(), last));
    last = CameraTransform().Position();
  }
  // Sixty equal moves would each cover about 0.017 of the flight. The limit of 0.06 leaves room
  // for easing but not for a jump at the end.
  EXPECT_LT(glm::distance(last, viewpoint.transform().Position()), 0.03f * flight);
  // No frame jumps: the largest move is a small share of the flight.
  EXPECT_LT(*std::max_element(steps.begin(), steps.end()), 0.06f * flight);
  // The trailing does not pull it back, even as the player walks on.
  Player().SetPosition({-10.0f, 1.0f, 5.0f});
  Frames(50);
  ExpectNear(CameraTransform().Position(), last, 1e-5f);
  EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraFollowTest, DanceFlightFollowsAMovingViewpoint) {
  GameObject& viewpoint = world.CreateObject("DancePoint");
  viewpoint.transform().SetPosition({6.0f, 4.0f, 8.0f});
  follow->SetCameraForPlayerDance(viewpoint.transform());
  Frames(20);
  // Moves the viewpoint 12 units in mid-flight. A flight towards a position copied at the start
  // would end about that far away, well outside the 1.5 allowed.
  viewpoint.transform().SetPosition({-6.0f, 4.0f, 8.0f});
  Frames(40);
  EXPECT_LT(glm::distance(CameraTransform().Position(), viewpoint.transform().Position()), 1.5f);
}

TEST_F(CameraFollowTest, AMissingTargetIsNamedInTheError) {
  follow->target = nullptr;
  try {
    world.Tick(kFrame);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    // The message must give the object's path in the hierarchy as well as the component and field.
    EXPECT_NE(std::string(error.what()).find("/Rig/Camera: CameraFollow.target is empty"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace bonk
