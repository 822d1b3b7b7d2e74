// Collision-enter reports: once when two solid colliders start touching, to both sides, for
// dynamic and kinematic bodies alike.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, FallingBoxStartsTouchingTheFloorOnce) {
  GameObject& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  GameObject& crate = Make("Crate", {0.0f, 2.0f, 0.0f});
  Body(crate, false);
  Box(crate, glm::vec3(1.0f));
  auto& crateLog = crate.AddComponent<Recorder>();

  Step(150);  // falls, lands, settles and sleeps
  EXPECT_EQ(crateLog.enters, std::vector<std::string>{"Floor"});
  EXPECT_EQ(floorLog.enters, std::vector<std::string>{"Crate"});
  EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.05f);
  // The crate's side: the floor pushed it up, and it hit the floor moving down.
  ASSERT_FALSE(crateLog.collisions.empty());
  const Collision& hit = crateLog.collisions.front();
  EXPECT_EQ(hit.rigidbody(), nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_GT(hit.contacts.front().normal.y, 0.9f);
  EXPECT_LT(hit.relativeVelocity.y, -1.0f);
}

TEST_F(CollisionTest, DroppedBallsComeToRestOnBoxes) {
  Floor();
  GameObject& step = Make("Step", {3.0f, 0.5f, 0.0f});
  Box(step, glm::vec3(1.0f));
  struct Drop {
    const char* name;
    glm::vec3 from;
    float restY;  // centre height at rest, one radius above what it lands on
  };
  const Drop drops[] = {{"OnFloor", {0.0f, 2.0f, 0.0f}, 0.5f},
                        {"OnStep", {3.0f, 3.0f, 0.0f}, 1.5f}};
  std::vector<GameObject*> balls;
  for (const Drop& drop : drops) {
    GameObject& ball = Make(drop.name, drop.from);
    Body(ball, false);
    Sphere(ball, 0.5f);
    ball.AddComponent<Recorder>();
    balls.push_back(&ball);
  }
  Step(150);
  for (std::size_t i = 0; i < balls.size(); ++i) {
    SCOPED_TRACE(drops[i].name);
    const glm::vec3 at = balls[i]->transform().Position();
    EXPECT_NEAR(at.y, drops[i].restY, 0.03f);
    EXPECT_NEAR(at.x, drops[i].from.x, 0.05f);
    EXPECT_EQ(balls[i]->GetComponent<Recorder>()->enters.size(), 1u);
  }
}

TEST_F(CollisionTest, KinematicCapsulesBumpingReportEachContactStart) {
  GameObject& a = Make("A", {-3.0f, 1.0f, 0.0f});
  Body(a, true);
  Capsule(a, 0.5f, 2.0f);
  auto& aLog = a.AddComponent<Recorder>();
  GameObject& b = Make("B", {3.0f, 1.0f, 0.0f});
  Body(b, true);
  Capsule(b, 0.5f, 2.0f);
  auto& bLog = b.AddComponent<Recorder>();

  // Walk them into each other a little each step, as enemies move.
  for (int i = 0; i < 40; ++i) {
    a.transform().Translate({0.1f, 0.0f, 0.0f});
    b.transform().Translate({-0.1f, 0.0f, 0.0f});
    Step(1);
  }
  EXPECT_EQ(aLog.enters, std::vector<std::string>{"B"});
  EXPECT_EQ(bLog.enters, std::vector<std::string>{"A"});
  // Kinematic bodies are not pushed apart.
  EXPECT_NEAR(a.transform().Position().x, 1.0f, 1e-4f);

  // B stands at -1 now; A goes away and comes back into it.
  a.transform().SetPosition({-4.0f, 1.0f, 0.0f});
  Step(2);
  a.transform().SetPosition({-1.5f, 1.0f, 0.0f});
  Step(2);
  EXPECT_EQ(aLog.enters.size(), 2u);
  EXPECT_EQ(bLog.enters.size(), 2u);
}

TEST_F(CollisionTest, KinematicBodyBumpingStaticSceneryReports) {
  GameObject& crate = Make("Scenery", {0.0f, 1.0f, 0.0f});
  Box(crate, glm::vec3(2.0f));
  GameObject& enemy = Make("Enemy", {-2.0f, 1.0f, 0.0f});
  Body(enemy, true);
  Capsule(enemy, 0.5f, 2.0f);
  auto& log = enemy.AddComponent<Recorder>();
  Step(2);
  EXPECT_TRUE(log.enters.empty());
  enemy.transform().SetPosition({-1.3f, 1.0f, 0.0f});
  Step(3);
  EXPECT_EQ(log.enters, std::vector<std::string>{"Scenery"});
}

TEST_F(CollisionTest, StaticCollidersNeverReportToEachOther) {
  GameObject& a = Make("A", {0.0f, 0.0f, 0.0f});
  Box(a, glm::vec3(2.0f));
  auto& log = a.AddComponent<Recorder>();
  GameObject& b = Make("B", {0.5f, 0.0f, 0.0f});
  Box(b, glm::vec3(2.0f));
  Step(3);
  EXPECT_TRUE(log.enters.empty());
}

TEST_F(CollisionTest, DisabledColliderStopsTouchingAndStartsAgainWhenEnabled) {
  Floor();
  GameObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
  Body(crate, true);
  auto& box = Box(crate, glm::vec3(1.02f));
  auto& log = crate.AddComponent<Recorder>();
  Step(3);
  EXPECT_EQ(log.enters.size(), 1u);
  box.SetEnabled(false);
  Step(3);
  box.SetEnabled(true);
  Step(3);
  EXPECT_EQ(log.enters.size(), 2u);
}

TEST_F(CollisionTest, BodyRebuiltWhileTouchingDoesNotStartAgain) {
  Floor();
  GameObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
  Body(crate, true);
  Box(crate, glm::vec3(1.02f));
  auto& log = crate.AddComponent<Recorder>();
  Step(2);
  // A second collider joins the body and the body turns dynamic: Bullet's objects are rebuilt.
  Sphere(crate, 0.2f);
  crate.GetComponent<RigidBody>()->isKinematic = false;
  Step(5);
  EXPECT_EQ(log.enters, std::vector<std::string>{"Floor"});
}

// Scenery at rest beside a resting kinematic piece: neither moves for a while, then one thing
// changes and must be seen at once.
struct IdleChange {
  const char* name;
  void (*apply)(GameObject& scenery, BoxCollider& box);
};

class IdleNeighbourTest : public PhysicsTest, public ::testing::WithParamInterface<IdleChange> {};

TEST_P(IdleNeighbourTest, ChangeNextToAnIdlePieceStartsAContact) {
  Floor();
  GameObject& piece = Make("Piece", {0.0f, 0.5f, 0.0f});
  Body(piece, true);
  Box(piece, glm::vec3(1.0f));
  auto& log = piece.AddComponent<Recorder>();
  GameObject& scenery = Make("Scenery", {2.0f, 0.5f, 0.0f});
  // Long along z, so that a quarter turn brings it over the piece.
  auto& box = Box(scenery, {1.0f, 1.0f, 3.2f});
  Step(20);
  ASSERT_EQ(log.enters, std::vector<std::string>{"Floor"});

  GetParam().apply(scenery, box);
  Step(2);
  EXPECT_EQ(log.enters, (std::vector<std::string>{"Floor", "Scenery"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IdleNeighbourTest,
    ::testing::Values(IdleChange{"SceneryMovedIn",
                                 [](GameObject& scenery, BoxCollider&) {
                                   scenery.transform().SetPosition({0.9f, 0.5f, 0.0f});
                                 }},
                      IdleChange{"SceneryGrown",
                                 [](GameObject&, BoxCollider& box) { box.size.x = 3.4f; }},
                      IdleChange{"SceneryScaled",
                                 [](GameObject& scenery, BoxCollider&) {
                                   scenery.transform().SetLocalScale({3.4f, 1.0f, 1.0f});
                                 }},
                      IdleChange{"SceneryTurned",
                                 [](GameObject& scenery, BoxCollider&) {
                                   scenery.transform().SetRotation(glm::angleAxis(
                                       glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
                                 }}),
    [](const ::testing::TestParamInfo<IdleChange>& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, IdlePiecesTouchingEachOtherStayTouching) {
  Floor();
  GameObject& a = Make("A", {0.0f, 0.5f, 0.0f});
  Body(a, true);
  Box(a, glm::vec3(1.0f));
  auto& aLog = a.AddComponent<Recorder>();
  GameObject& b = Make("B", {0.99f, 0.5f, 0.0f});
  Body(b, true);
  Box(b, glm::vec3(1.0f));
  Step(100);
  std::vector<std::string> seen = aLog.enters;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "Floor"}));

  // Nudging B off and back starts its contact with A again, and only that one.
  aLog.Clear();
  b.transform().SetPosition({3.0f, 0.5f, 0.0f});
  Step(2);
  b.transform().SetPosition({0.99f, 0.5f, 0.0f});
  Step(20);
  EXPECT_EQ(aLog.enters, std::vector<std::string>{"B"});
}

}  // namespace
}  // namespace bonk
