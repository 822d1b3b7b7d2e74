// The character controller walks by sweep and slide: it stands on floors, slides along walls,
// never passes through, climbs low ledges, and counts as a collider for everyone else.
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A controller of radius 0.5 and height 2 whose feet are at height `feet`.
  CharacterController& Walker(const glm::vec3& at = {0.0f, 1.5f, 0.0f}) {
    GameObject& object = Make("Player", at);
    auto& controller = object.AddComponent<CharacterController>();
    controller.center = {0.0f, 0.0f, 0.0f};
    return controller;
  }

  // Moves every step by velocity * step time, as the player's physics hook does.
  CollisionFlags Walk(CharacterController& controller, const glm::vec3& velocity, int steps) {
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < steps; ++i) {
      flags = controller.Move(velocity * kStep);
      Step(1);
    }
    return flags;
  }
};

TEST_F(CharacterControllerTest, FallsOntoTheFloorAndStaysGrounded) {
  Floor();
  CharacterController& player = Walker({0.0f, 3.0f, 0.0f});
  Walk(player, {0.0f, -10.0f, 0.0f}, 30);
  EXPECT_TRUE(player.IsGrounded());
  // Feet rest one skin width above the floor.
  const float standing = 1.0f + player.skinWidth;
  EXPECT_NEAR(player.transform().Position().y, standing, 0.01f);

  // Walking while pressed down keeps it on the floor and grounded every step.
  for (int i = 0; i < 50; ++i) {
    const CollisionFlags flags = player.Move(glm::vec3(3.0f, -10.0f, 1.0f) * kStep);
    ASSERT_TRUE(HasFlag(flags, CollisionFlags::Below)) << "step " << i;
    Step(1);
  }
  EXPECT_NEAR(player.transform().Position().y, standing, 0.01f);
  EXPECT_NEAR(player.transform().Position().x, 3.0f, 0.01f);
  EXPECT_NEAR(player.transform().Position().z, 1.0f, 0.01f);
}

TEST_F(CharacterControllerTest, IsNotGroundedInTheAir) {
  CharacterController& player = Walker({0.0f, 10.0f, 0.0f});
  EXPECT_EQ(player.Move({0.0f, -0.2f, 0.0f}), CollisionFlags::None);
  EXPECT_FALSE(player.IsGrounded());
  EXPECT_NEAR(player.transform().Position().y, 9.8f, 1e-5f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallWithoutPassingThrough) {
  Floor();
  GameObject& wall = Make("Wall", {2.0f, 1.0f, 0.0f});
  Box(wall, {0.2f, 2.0f, 40.0f});
  CharacterController& player = Walker({0.0f, 1.1f, 0.0f});
  CollisionFlags flags = CollisionFlags::None;
  for (int i = 0; i < 50; ++i) {
    flags = player.Move(glm::vec3(5.0f, -10.0f, 5.0f) * kStep);
    Step(1);
  }
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
  const glm::vec3 at = player.transform().Position();
  // The wall's face is at 1.9: the capsule stops a skin short of it.
  EXPECT_LE(at.x, 1.9f - 0.5f);
  EXPECT_GT(at.x, 1.9f - 0.5f - 0.1f);
  // The motion along the wall is kept: 5 units per second for a second.
  EXPECT_NEAR(at.z, 5.0f, 0.05f);
}

TEST_F(CharacterControllerTest, ALongMoveStopsAtAThinWall) {
  GameObject& wall = Make("Wall", {2.0f, 0.0f, 0.0f});
  Box(wall, {0.05f, 4.0f, 4.0f});
  CharacterController& player = Walker({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(player.Move({50.0f, 0.0f, 0.0f}), CollisionFlags::Sides);
  EXPECT_LT(player.transform().Position().x, 2.0f - 0.025f - 0.5f);
}

// An enemy is a kinematic body whose capsule sits above its feet; walking into it stops the
// character a skin short of it, still standing on the floor.
TEST_F(CharacterControllerTest, StopsAtAnEnemyInTheWay) {
  Floor();
  GameObject& enemy = Make("Enemy", {3.0f, 0.0f, 0.2f});
  Body(enemy, true);
  Capsule(enemy, 0.5f, 2.0f).center = {0.0f, 1.0f, 0.0f};
  CharacterController& player = Walker({0.0f, 1.1f, 0.0f});
  Step(1);
  const CollisionFlags flags = Walk(player, {3.0f, -10.0f, 0.0f}, 60);
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
  const glm::vec3 at = player.transform().Position();
  const float apart = glm::length(glm::vec2(at.x - 3.0f, at.z - 0.2f));
  EXPECT_GE(apart, 1.0f);
  EXPECT_LT(apart, 1.0f + player.skinWidth + 0.05f);
  EXPECT_NEAR(at.y, 1.0f + player.skinWidth, 0.01f);
}

// A crate turned on its corner: the character slides off along its face, around the crate,
// and never into it.
TEST_F(CharacterControllerTest, SlidesAroundATurnedCrate) {
  Floor();
  const glm::vec3 centre(3.0f, 1.0f, 0.0f);
  const glm::quat turn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  GameObject& crate = Make("Crate", centre);
  crate.transform().SetRotation(turn);
  Box(crate, glm::vec3(2.0f));
  CharacterController& player = Walker({0.0f, 1.1f, 0.3f});
  float nearest = 10.0f;
  for (int i = 0; i < 100; ++i) {
    player.Move(glm::vec3(3.0f, -10.0f, 0.0f) * kStep);
    Step(1);
    const glm::vec3 local = glm::inverse(turn) * (player.transform().Position() - centre);
    const glm::vec2 flat(local.x, local.z);
    nearest = std::min(nearest, glm::length(flat - glm::clamp(flat, -1.0f, 1.0f)));
  }
  // Rounded by its margin, the crate's upright edges let the capsule a little closer.
  EXPECT_GT(nearest, 0.5f - 0.02f);
  EXPECT_LT(nearest, 0.5f + player.skinWidth + 0.02f);
  const glm::vec3 at = player.transform().Position();
  EXPECT_GT(at.z, 1.0f) << "slid off to the side it leaned towards";
  EXPECT_NEAR(at.y, 1.0f + player.skinWidth, 0.01f);
}

TEST_F(CharacterControllerTest, DisabledControllerDoesNotMove) {
  CharacterController& player = Walker();
  player.SetEnabled(false);
  EXPECT_EQ(player.Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
  EXPECT_EQ(player.transform().Position(), glm::vec3(0.0f, 1.5f, 0.0f));
}

struct Ledge {
  const char* name;
  float height;
  bool climbs;
};

class LedgeTest : public CharacterControllerTest, public ::testing::WithParamInterface<Ledge> {};

TEST_P(LedgeTest, ClimbsOnlyLedgesUpToTheStepOffset) {
  Floor();
  GameObject& ledge = Make("Ledge", {3.0f, GetParam().height / 2.0f, 0.0f});
  Box(ledge, {2.0f, GetParam().height, 4.0f});
  CharacterController& player = Walker({0.0f, 1.1f, 0.0f});
  Walk(player, {3.0f, -10.0f, 0.0f}, 50);
  const glm::vec3 at = player.transform().Position();
  if (GetParam().climbs) {
    EXPECT_GT(at.x, 2.5f);
    EXPECT_NEAR(at.y, 1.0f + GetParam().height + player.skinWidth, 0.02f);
  } else {
    EXPECT_LT(at.x, 2.0f - 0.5f);
    EXPECT_NEAR(at.y, 1.0f + player.skinWidth, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, LedgeTest,
                         ::testing::Values(Ledge{"kerb", 0.2f, true}, Ledge{"wall", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, IsPushedOutOfABodyThatMovedIntoIt) {
  Floor();
  CharacterController& player = Walker({0.0f, 1.1f, 0.0f});
  GameObject& enemy = Make("Enemy", {0.8f, 1.0f, 0.0f});
  Body(enemy, true);
  Capsule(enemy, 0.5f, 2.0f);
  Step(1);
  player.Move({0.0f, -0.2f, 0.0f});
  EXPECT_LE(player.transform().Position().x, -0.2f + 1e-3f);
}

TEST_F(CharacterControllerTest, TriggersSeeTheController) {
  GameObject& zone = Make("Zone", {3.0f, 0.0f, 0.0f});
  Box(zone, glm::vec3(2.0f), true);
  auto& zoneLog = zone.AddComponent<Recorder>();
  CharacterController& player = Walker({0.0f, 0.0f, 0.0f});
  auto& playerLog = player.gameObject().AddComponent<Recorder>();
  Step(2);
  EXPECT_TRUE(zoneLog.stays.empty());
  player.Move({2.0f, 0.0f, 0.0f});  // triggers never block
  EXPECT_NEAR(player.transform().Position().x, 2.0f, 1e-5f);
  Step(1);
  EXPECT_EQ(zoneLog.stays, std::vector<std::string>{"Player"});
  EXPECT_EQ(playerLog.stays, std::vector<std::string>{"Zone"});
}

TEST_F(CharacterControllerTest, WalkingIntoACoinStartsOneCollision) {
  // A coin lying on the floor as a kinematic body; the player walks into it and keeps pushing.
  Floor();
  GameObject& coin = Make("Coin", {2.0f, 0.5f, 0.0f});
  Body(coin, true);
  Capsule(coin, 0.5f, 1.0f);
  auto& coinLog = coin.AddComponent<Recorder>();
  CharacterController& player = Walker({0.0f, 1.1f, 0.0f});
  Body(player.gameObject(), false).SetConstraints(RigidbodyConstraints::FreezeAll());
  auto& playerLog = player.gameObject().AddComponent<Recorder>();
  Walk(player, {3.0f, -10.0f, 0.0f}, 40);
  EXPECT_EQ(std::count(playerLog.enters.begin(), playerLog.enters.end(), "Coin"), 1);
  EXPECT_EQ(std::count(coinLog.enters.begin(), coinLog.enters.end(), "Player"), 1);
  // The floor started touching once as well.
  EXPECT_EQ(std::count(playerLog.enters.begin(), playerLog.enters.end(), "Floor"), 1);
  EXPECT_LT(player.transform().Position().x, 1.0f);
}

// A controller that stands still next to a post touches it step after step; when the post is
// changed to stand just out of reach and then changed back, the touch ends and begins again.
struct PostChange {
  const char* name;
  glm::vec3 position;
  glm::vec3 size;
  friend void PrintTo(const PostChange& change, std::ostream* out) { *out << change.name; }
};

class StillTouchTest : public CharacterControllerTest,
                       public ::testing::WithParamInterface<PostChange> {};

TEST_P(StillTouchTest, TouchFollowsThePostWhileTheControllerStandsStill) {
  // The capsule's radius is 0.5; touches reach a skin width and a little more beyond it. The
  // post's inner edge stands about 0.57 from the capsule's axis.
  CharacterController& player = Walker({0.0f, 5.0f, 0.0f});
  auto& playerLog = player.gameObject().AddComponent<Recorder>();
  const glm::vec3 touchingAt(0.5f, 5.0f, 0.5f);
  const glm::vec3 touchingSize(0.2f);
  GameObject& post = Make("Post", touchingAt);
  BoxCollider& box = Box(post, touchingSize);
  Step(2);
  ASSERT_EQ(playerLog.enters, std::vector<std::string>{"Post"});

  post.transform().SetPosition(GetParam().position);
  box.size = GetParam().size;
  Step(2);
  EXPECT_EQ(playerLog.enters.size(), 1u) << "out of reach, nothing begins";

  post.transform().SetPosition(touchingAt);
  box.size = touchingSize;
  Step(2);
  EXPECT_EQ(playerLog.enters, (std::vector<std::string>{"Post", "Post"}));
  EXPECT_NEAR(player.transform().Position().x, 0.0f, 1e-6f);
}

// Each change leaves the post's inner edge 0.65 from the axis: out of reach, but still inside
// the box around the capsule, so that the broadphase keeps offering it.
INSTANTIATE_TEST_SUITE_P(
    Changes, StillTouchTest,
    ::testing::Values(PostChange{"Moved", {0.56f, 5.0f, 0.56f}, glm::vec3(0.2f)},
                      PostChange{"Narrowed", {0.5f, 5.0f, 0.5f}, {0.08f, 0.2f, 0.08f}}),
    [](const ::testing::TestParamInfo<PostChange>& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, ScaledControllerIsTaller) {
  Floor();
  CharacterController& player = Walker({0.0f, 5.0f, 0.0f});
  player.transform().SetLocalScale(glm::vec3(2.0f));
  Walk(player, {0.0f, -10.0f, 0.0f}, 40);
  EXPECT_NEAR(player.transform().Position().y, 2.0f + player.skinWidth, 0.01f);
}

}  // namespace
}  // namespace bonk
