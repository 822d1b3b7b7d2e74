// Rigid bodies: forces and impulses move them by the amounts mass implies, frozen axes hold,
// kinematic bodies follow their transforms, dynamic ones write theirs back.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class RigidBodyTest : public PhysicsTest {
 protected:
  // A floating box of mass 2 with gravity off.
  RigidBody& FloatingBox(const glm::vec3& position = {0.0f, 5.0f, 0.0f}) {
    GameObject& object = Make("Box", position);
    RigidBody& body = Body(object, false, false);
    body.mass = 2.0f;
    body.angularDrag = 0.0f;
    Box(object, glm::vec3(1.0f));
    return body;
  }
};

struct Push {
  const char* name;
  ForceMode mode;
  glm::vec3 amount;
  float speed;  // along x after one step
};

class PushTest : public RigidBodyTest, public ::testing::WithParamInterface<Push> {};

TEST_P(PushTest, ChangesVelocityByWhatMassImplies) {
  RigidBody& body = FloatingBox();
  Step(1);
  body.AddForce(GetParam().amount, GetParam().mode);
  Step(1);
  EXPECT_NEAR(body.Velocity().x, GetParam().speed, 1e-3f);
  // A second of coasting covers about that many units.
  const float start = body.transform().Position().x;
  Step(50);
  EXPECT_NEAR(body.transform().Position().x - start, GetParam().speed, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PushTest,
    ::testing::Values(Push{"impulse", ForceMode::Impulse, {4.0f, 0.0f, 0.0f}, 2.0f},
                      Push{"velocityChange", ForceMode::VelocityChange, {3.0f, 0.0f, 0.0f}, 3.0f},
                      // 100 N on 2 kg for one 0.02 s step.
                      Push{"force", ForceMode::Force, {100.0f, 0.0f, 0.0f}, 1.0f},
                      Push{"acceleration", ForceMode::Acceleration, {100.0f, 0.0f, 0.0f}, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, FreezeAllHoldsAgainstImpulsesAndGravity) {
  RigidBody& body = FloatingBox();
  body.useGravity = true;
  body.SetConstraints(RigidbodyConstraints::FreezeAll());
  const glm::vec3 start = body.transform().Position();
  const glm::quat turn = body.transform().Rotation();
  Step(1);
  body.AddForce({50.0f, 50.0f, 0.0f}, ForceMode::Impulse);
  body.AddTorque({0.0f, 20.0f, 0.0f}, ForceMode::Impulse);
  Step(30);
  EXPECT_EQ(body.transform().Position(), start);
  EXPECT_EQ(body.transform().Rotation(), turn);
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidBodyTest, FreezingAMovingBodyStopsIt) {
  RigidBody& body = FloatingBox();
  Step(1);
  body.SetVelocity({3.0f, 0.0f, 0.0f});
  Step(5);
  body.SetConstraints(RigidbodyConstraints::FreezeAll());
  Step(1);
  const glm::vec3 held = body.transform().Position();
  Step(10);
  EXPECT_EQ(body.transform().Position(), held);
}

TEST_F(RigidBodyTest, FrozenHeightIgnoresGravityButNotSidewaysPushes) {
  RigidBody& body = FloatingBox();
  body.useGravity = true;
  body.constraints.freezePositionY = true;
  Step(1);
  body.AddForce({2.0f, 0.0f, 0.0f}, ForceMode::Impulse);
  Step(50);
  EXPECT_NEAR(body.transform().Position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(body.transform().Position().x, 1.0f, 0.03f);
}

TEST_F(RigidBodyTest, GravityPullsAtNinePointEightOne) {
  RigidBody& body = FloatingBox({0.0f, 100.0f, 0.0f});
  body.useGravity = true;
  Step(50);
  EXPECT_NEAR(body.Velocity().y, -9.81f, 0.01f);
  EXPECT_NEAR(body.transform().Position().y, 100.0f - 0.5f * 9.81f, 0.1f);
}

TEST_F(RigidBodyTest, DragSlowsTheBodyDown) {
  RigidBody& body = FloatingBox();
  body.drag = 1.0f;
  Step(1);
  body.SetVelocity({4.0f, 0.0f, 0.0f});
  Step(50);
  EXPECT_NEAR(body.Velocity().x, 4.0f * std::exp(-1.0f), 0.05f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndIgnoresForces) {
  GameObject& object = Make("Mover", {0.0f, 0.0f, 0.0f});
  RigidBody& body = Body(object, true);
  Box(object, glm::vec3(1.0f));
  Step(1);
  body.AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
  object.transform().SetPosition({1.0f, 0.0f, 0.0f});
  Step(1);
  EXPECT_EQ(object.transform().Position(), glm::vec3(1.0f, 0.0f, 0.0f));
  // The step saw the transform move by 1 in 0.02 s.
  EXPECT_NEAR(body.Velocity().x, 50.0f, 0.01f);
  auto hit = Physics().Raycast({1.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
}

TEST_F(RigidBodyTest, BodyMadeDynamicInsideAHookFliesFromTheImpulse) {
  // A piece of scenery resting as a kinematic body, broken by a trigger hook.
  class Breaker : public Component {
   public:
    Ref<RigidBody> piece;
    void OnTriggerStay(Collider&) override {
      if (piece->isKinematic) {
        piece->isKinematic = false;
        piece->AddForce({0.0f, 6.0f, 0.0f}, ForceMode::Impulse);
      }
    }
  };
  GameObject& pieceObject = Make("Piece", {10.0f, 1.0f, 0.0f});
  RigidBody& piece = Body(pieceObject, true);
  Box(pieceObject, glm::vec3(1.0f));
  GameObject& zone = Make("Zone", {0.0f, 0.0f, 0.0f});
  Box(zone, glm::vec3(1.0f), true);
  zone.AddComponent<Breaker>().piece = &piece;
  GameObject& ball = Make("Ball", {5.0f, 0.0f, 0.0f});
  Body(ball, true);
  Sphere(ball, 0.5f);
  Step(2);
  EXPECT_EQ(pieceObject.transform().Position().y, 1.0f);

  ball.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Step(1);
  EXPECT_FALSE(piece.isKinematic);
  EXPECT_NEAR(piece.Velocity().y, 6.0f, 0.2f);  // 6 N s on 1 kg, one step of gravity later
  Step(10);
  EXPECT_GT(pieceObject.transform().Position().y, 1.5f);
}

TEST_F(RigidBodyTest, DynamicBodyMovedByCodeIsTeleported) {
  Floor();
  GameObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
  Body(crate, false);
  Box(crate, glm::vec3(1.0f));
  Step(20);
  crate.transform().SetPosition({5.0f, 3.0f, 0.0f});
  Step(1);
  EXPECT_NEAR(crate.transform().Position().x, 5.0f, 1e-4f);
  Step(80);
  EXPECT_NEAR(crate.transform().Position().x, 5.0f, 0.01f);
  EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.05f);
}

TEST_F(RigidBodyTest, FrozenBodyCarriedByItsTransformPushesLooseBodies) {
  // The player: a dynamic body frozen on every axis, moved by code, shoving a crate.
  Floor();
  GameObject& player = Make("Player", {-3.0f, 1.0f, 0.0f});
  RigidBody& body = Body(player, false);
  body.SetConstraints(RigidbodyConstraints::FreezeAll());
  Capsule(player, 0.5f, 2.0f);
  auto& playerLog = player.AddComponent<Recorder>();
  GameObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
  Body(crate, false);
  Box(crate, glm::vec3(1.0f));
  Step(10);
  for (int i = 0; i < 30; ++i) {
    player.transform().Translate({0.1f, 0.0f, 0.0f});
    Step(1);
  }
  EXPECT_NEAR(player.transform().Position().x, 0.0f, 1e-4f);
  // Teleports carry no velocity, so the crate is shoved out of the overlap, not thrown.
  EXPECT_GT(crate.transform().Position().x, 0.3f);
  EXPECT_EQ(std::count(playerLog.enters.begin(), playerLog.enters.end(), "Crate"), 1);
}

TEST_F(RigidBodyTest, RestingBodySleepsAndWakesUp) {
  Floor();
  GameObject& crate = Make("Crate", {0.0f, 0.5f, 0.0f});
  RigidBody& body = Body(crate, false);
  Box(crate, glm::vec3(1.0f));
  Step(200);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  body.AddForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
  Step(5);
  EXPECT_GT(crate.transform().Position().y, 0.6f);
}

// A body's lone collider, centred on the body or off it, collides where it is drawn.
struct LonePart {
  const char* name;
  glm::vec3 center;
  float restY;  // the body's height at rest on the floor
};

class LonePartTest : public RigidBodyTest, public ::testing::WithParamInterface<LonePart> {};

TEST_P(LonePartTest, RestsOnTheFloorWhereItsColliderIs) {
  Floor();
  GameObject& crate = Make("Crate", {0.0f, 3.0f, 0.0f});
  Body(crate, false);
  Box(crate, glm::vec3(1.0f)).center = GetParam().center;
  auto& log = crate.AddComponent<Recorder>();
  Step(100);
  EXPECT_NEAR(crate.transform().Position().y, GetParam().restY, 0.03f);
  EXPECT_EQ(std::count(log.enters.begin(), log.enters.end(), "Floor"), 1);
}

INSTANTIATE_TEST_SUITE_P(Centres, LonePartTest,
                         ::testing::Values(LonePart{"centred", {0.0f, 0.0f, 0.0f}, 0.5f},
                                           LonePart{"raised", {0.0f, 1.0f, 0.0f}, -0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A settled crate goes to sleep soon after it stops, and anything that should move it again
// wakes it: a push, a moving kinematic body, a switch out of kinematic.
class SleepTest : public RigidBodyTest {
 protected:
  // A crate resting on the floor, asleep.
  RigidBody& SleepingCrate(const glm::vec3& at = {0.0f, 0.5f, 0.0f}) {
    Floor();
    GameObject& crate = Make("Crate", at);
    RigidBody& body = Body(crate, false);
    Box(crate, glm::vec3(1.0f));
    Step(50);
    EXPECT_TRUE(body.IsSleeping()) << "still awake a second after landing";
    return body;
  }
};

TEST_F(SleepTest, SettledCrateSleepsWithinASecond) {
  RigidBody& body = SleepingCrate();
  const glm::vec3 rest = body.transform().Position();
  Step(50);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(body.transform().Position(), rest);
}

TEST_F(SleepTest, FallingCrateDoesNotSleepInTheAir) {
  GameObject& crate = Make("Crate", {0.0f, 200.0f, 0.0f});
  RigidBody& body = Body(crate, false);
  Box(crate, glm::vec3(1.0f));
  Step(100);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_LT(crate.transform().Position().y, 190.0f);
}

TEST_F(SleepTest, PushWakesTheCrate) {
  RigidBody& body = SleepingCrate();
  body.AddForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
  Step(5);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(body.transform().Position().y, 0.6f);
}

TEST_F(SleepTest, MovingKinematicBodyWakesAndShovesTheCrate) {
  RigidBody& body = SleepingCrate();
  GameObject& paddle = Make("Paddle", {-2.0f, 0.5f, 0.0f});
  Body(paddle, true);
  Box(paddle, glm::vec3(1.0f));
  for (int i = 0; i < 30; ++i) {
    paddle.transform().Translate({0.05f, 0.0f, 0.0f});
    Step(1);
  }
  EXPECT_GT(body.transform().Position().x, 0.3f);
}

// The character never shoves bodies, awake or not; asleep, the crate must still stop it.
TEST_F(SleepTest, SleepingCrateStillStopsAWalkingCharacter) {
  RigidBody& body = SleepingCrate();
  GameObject& walker = Make("Player", {-2.0f, 1.05f, 0.0f});
  auto& controller = walker.AddComponent<CharacterController>();
  controller.center = {0.0f, 0.0f, 0.0f};
  Step(1);
  for (int i = 0; i < 40; ++i) {
    controller.Move(glm::vec3(0.05f, -0.2f, 0.0f));
    Step(1);
  }
  // Crate face at -0.5, capsule radius 0.5.
  EXPECT_LT(walker.transform().Position().x, -0.95f);
  EXPECT_GT(walker.transform().Position().x, -1.1f);
  EXPECT_NEAR(body.transform().Position().x, 0.0f, 1e-3f);
}

TEST_F(SleepTest, CrateLeftKinematicInTheAirFallsAgain) {
  RigidBody& body = SleepingCrate();
  body.isKinematic = true;
  Step(1);
  body.transform().SetPosition({0.0f, 3.0f, 0.0f});
  Step(1);
  body.isKinematic = false;
  Step(20);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_LT(body.transform().Position().y, 2.5f);
}

struct Support {
  const char* name;
  bool dynamic;
};

class SupportGoneTest : public SleepTest, public ::testing::WithParamInterface<Support> {};

// A crate asleep on a shelf (scenery, or another sleeping crate) falls once the shelf goes.
TEST_P(SupportGoneTest, SleepingCrateFallsWhenItsShelfIsRemoved) {
  GameObject& shelf = Make("Shelf", {0.0f, 0.5f, 0.0f});
  if (GetParam().dynamic) {
    Body(shelf, false);
  }
  BoxCollider& shelfBox = Box(shelf, glm::vec3(1.0f));
  RigidBody& crate = SleepingCrate({0.0f, 1.5f, 0.0f});
  ASSERT_NEAR(crate.transform().Position().y, 1.5f, 0.05f);
  shelfBox.SetEnabled(false);
  Step(30);
  EXPECT_LT(crate.transform().Position().y, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Shelves, SupportGoneTest,
                         ::testing::Values(Support{"scenery", false}, Support{"crate", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, BodyOnAnInactiveObjectIsOutOfTheSimulation) {
  RigidBody& body = FloatingBox();
  body.gameObject().SetActive(false);
  body.AddForce({10.0f, 0.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
  Step(5);
  EXPECT_EQ(body.transform().Position(), glm::vec3(0.0f, 5.0f, 0.0f));
}

}  // namespace
}  // namespace bonk
