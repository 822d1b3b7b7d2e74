// Collision-enter reports: once when two solid colliders start touching, to both sides, for
// dynamic and kinematic bodies alike.
#include <algorithm>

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

}  // namespace
}  // namespace bonk
