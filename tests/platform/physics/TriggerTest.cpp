// Trigger-stay reports: every step while shapes really overlap, to both sides, and never for
// disabled, hidden or destroyed colliders.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "platform/math/Rotation.h"

namespace bonk {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A static trigger box at the origin and a kinematic ball that code moves around.
  void SetUp() override {
    PhysicsTest::SetUp();
    GameObject& zone = Make("Zone", {0.0f, 0.0f, 0.0f});
    trigger = &Box(zone, {2.0f, 2.0f, 2.0f}, true);
    zoneLog = &zone.AddComponent<Recorder>();
    ball = &Make("Ball", {5.0f, 0.0f, 0.0f});
    Body(*ball, true);
    ballCollider = &Sphere(*ball, 0.5f);
    ballLog = &ball->AddComponent<Recorder>();
  }

  GameObject& zone() { return trigger->gameObject(); }

  BoxCollider* trigger = nullptr;
  Recorder* zoneLog = nullptr;
  GameObject* ball = nullptr;
  SphereCollider* ballCollider = nullptr;
  Recorder* ballLog = nullptr;
};

// Throws from its first stay report, as a broken game hook would.
class ThrowsOnce : public Component {
 public:
  bool thrown = false;
  void OnTriggerStay(Collider&) override {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("broken hook");
    }
  }
};

// With hook errors rethrown, as in tests, the step that threw must not stop the later ones.
TEST_F(TriggerTest, StepsGoOnAfterAHookThrewOutOfOne) {
  zone().AddComponent<ThrowsOnce>();
  ball->transform().SetPosition({0.5f, 0.0f, 0.0f});
  EXPECT_THROW(Step(), std::runtime_error);
  zoneLog->Clear();
  Step(2);
  EXPECT_EQ(zoneLog->stays, std::vector<std::string>(2, "Ball"));
}

TEST_F(TriggerTest, ReportsEveryStepWhileInsideAndStopsAfterLeaving) {
  Step(3);
  EXPECT_TRUE(zoneLog->stays.empty());

  ball->transform().SetPosition({0.5f, 0.0f, 0.0f});
  Step(4);
  EXPECT_EQ(zoneLog->stays, std::vector<std::string>(4, "Ball"));
  // The other side hears about the trigger as well.
  EXPECT_EQ(ballLog->stays, std::vector<std::string>(4, "Zone"));

  ball->transform().SetPosition({5.0f, 0.0f, 0.0f});
  zoneLog->Clear();
  Step(3);
  EXPECT_TRUE(zoneLog->stays.empty());
}

// The ball crosses the zone at speeds from a creep that stays inside its broadphase box for
// many steps to a stride that leaves it every step: it is reported exactly on the steps it
// overlaps, from the first to the last.
TEST_F(TriggerTest, BallCrossingAtAnySpeedIsReportedExactlyWhileItOverlaps) {
  constexpr float kReach = 1.5f;  // half the zone plus the ball's radius
  for (const float stride : {0.013f, 0.07f, 0.41f, 1.3f}) {
    SCOPED_TRACE(stride);
    float x = 5.0037f;
    ball->transform().SetPosition({x, 0.0f, 0.0f});
    Step();
    zoneLog->Clear();
    int overlapping = 0;
    while (x > -5.0f) {
      x -= stride;
      ball->transform().SetPosition({x, 0.0f, 0.0f});
      const std::size_t before = zoneLog->stays.size();
      Step();
      if (std::abs(std::abs(x) - kReach) < 0.005f) {
        continue;
      }
      const bool inside = std::abs(x) < kReach;
      overlapping += inside ? 1 : 0;
      EXPECT_EQ(zoneLog->stays.size() - before, inside ? 1u : 0u) << "at x = " << x;
    }
    EXPECT_GT(overlapping, 0);
  }
}

TEST_F(TriggerTest, IdleOverlapKeepsReportingEveryStep) {
  ball->transform().SetPosition({0.5f, 0.0f, 0.0f});
  Step(30);
  EXPECT_EQ(zoneLog->stays, std::vector<std::string>(30, "Ball"));
  EXPECT_EQ(ballLog->stays, std::vector<std::string>(30, "Zone"));
}

// Listeners that come and go while the ball stays inside hear from the next step on, and
// only while they are there, in the order they were added.
TEST_F(TriggerTest, ListenersAddedAndRemovedMidOverlapHearFromTheNextStep) {
  ball->transform().SetPosition({0.5f, 0.0f, 0.0f});
  Step(2);
  Recorder& late = ball->AddComponent<Recorder>();
  Step(2);
  EXPECT_EQ(ballLog->stays, std::vector<std::string>(4, "Zone"));
  EXPECT_EQ(late.stays, std::vector<std::string>(2, "Zone"));
  world.DestroyImmediate(*ballLog);
  ballLog = nullptr;
  Step(3);
  EXPECT_EQ(late.stays, std::vector<std::string>(5, "Zone"));
  // The zone side lost nothing meanwhile.
  EXPECT_EQ(zoneLog->stays, std::vector<std::string>(7, "Ball"));
}

TEST_F(TriggerTest, DisabledCollidersNeverReport) {
  ball->transform().SetPosition({0.0f, 0.0f, 0.0f});
  trigger->SetEnabled(false);
  Step(2);
  EXPECT_TRUE(zoneLog->stays.empty());
  EXPECT_TRUE(ballLog->stays.empty());

  trigger->SetEnabled(true);
  ballCollider->SetEnabled(false);
  Step(2);
  EXPECT_TRUE(zoneLog->stays.empty());

  ballCollider->SetEnabled(true);
  Step(1);
  EXPECT_EQ(zoneLog->stays.size(), 1u);
}

TEST_F(TriggerTest, HiddenObjectsNeverReport) {
  ball->transform().SetPosition({0.0f, 0.0f, 0.0f});
  ball->SetActive(false);
  Step(2);
  EXPECT_TRUE(zoneLog->stays.empty());
  ball->SetActive(true);
  Step(1);
  EXPECT_EQ(zoneLog->stays.size(), 1u);
}

// Bounding boxes overlap in each case, the shapes do not.
struct NearMiss {
  const char* name;
  glm::vec3 position;
  glm::vec3 zoneTurn;
};

class TriggerNearMissTest : public TriggerTest, public ::testing::WithParamInterface<NearMiss> {};

TEST_P(TriggerNearMissTest, BoxesAroundTheShapesDoNotCount) {
  trigger->transform().SetEulerAngles(GetParam().zoneTurn);
  ball->transform().SetPosition(GetParam().position);
  Step(3);
  EXPECT_TRUE(zoneLog->stays.empty());
  EXPECT_TRUE(ballLog->stays.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerNearMissTest,
    ::testing::Values(
        // Ball off the box's corner: 0.35 past it on each axis is 0.61 away.
        NearMiss{"corner", {1.35f, 1.35f, 1.35f}, {0.0f, 0.0f, 0.0f}},
        // A box turned 45 degrees about up: its corner points along x, its face along the
        // diagonal sits at 1.0 from the centre; the ball's centre is 1.6 out on the diagonal.
        NearMiss{"turned", {1.13f, 0.0f, 1.13f}, {0.0f, 45.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TriggerGrowsWithItsObjectsScale) {
  ball->transform().SetPosition({2.5f, 0.0f, 0.0f});
  Step(2);
  EXPECT_TRUE(zoneLog->stays.empty());

  // Edge at 1.0 becomes 2.5 with scale 2.5: the ball's near side at 2.0 is inside.
  trigger->transform().SetLocalScale(glm::vec3(2.5f));
  Step(1);
  EXPECT_EQ(zoneLog->stays.size(), 1u);

  trigger->transform().SetLocalScale(glm::vec3(1.0f));
  zoneLog->Clear();
  Step(1);
  EXPECT_TRUE(zoneLog->stays.empty());
}

TEST_F(TriggerTest, ParentScaleCountsToo) {
  GameObject& parent = Make("Grower", {0.0f, 0.0f, 0.0f});
  trigger->transform().SetParent(&parent.transform());
  ball->transform().SetPosition({2.5f, 0.0f, 0.0f});
  parent.transform().SetLocalScale(glm::vec3(3.0f));
  Step(1);
  EXPECT_EQ(zoneLog->stays.size(), 1u);
}

TEST_F(TriggerTest, HookThatDisablesTheOtherColliderStopsItsReportsAtOnce) {
  // Two balls inside; the zone's listener turns off whatever it sees, as a kill does.
  class Killer : public Component {
   public:
    int calls = 0;
    void OnTriggerStay(Collider& other) override {
      ++calls;
      other.SetEnabled(false);
    }
  };
  auto& killer = trigger->gameObject().AddComponent<Killer>();
  ball->transform().SetPosition({0.0f, 0.0f, 0.0f});
  GameObject& second = Make("Second", {0.2f, 0.0f, 0.0f});
  Body(second, true);
  auto& secondSphere = Sphere(second, 0.5f);
  auto& secondSmall = Sphere(second, 0.3f);
  Step(1);
  // One call per collider: the two spheres of the second ball are separate colliders.
  EXPECT_EQ(killer.calls, 3);
  EXPECT_FALSE(secondSphere.IsEnabled());
  EXPECT_FALSE(secondSmall.IsEnabled());
  Step(2);
  EXPECT_EQ(killer.calls, 3);
}

TEST_F(TriggerTest, DestroyedObjectsNeverReport) {
  ball->transform().SetPosition({0.0f, 0.0f, 0.0f});
  // Destruction completes at the end of the frame; the step before that stays silent.
  world.Destroy(*ball);
  Step(1);
  EXPECT_TRUE(zoneLog->stays.empty());
  EXPECT_EQ(world.Find("/Ball"), nullptr);
}

TEST_F(TriggerTest, ObjectDestroyedByAHookStopsReporting) {
  class Destroyer : public Component {
   public:
    void OnTriggerStay(Collider& other) override { world().Destroy(other.gameObject()); }
  };
  trigger->gameObject().AddComponent<Destroyer>();
  ball->transform().SetPosition({0.0f, 0.0f, 0.0f});
  Step(1);
  EXPECT_EQ(zoneLog->stays.size(), 1u);
  Step(2);
  EXPECT_EQ(zoneLog->stays.size(), 1u);
}

TEST_F(TriggerTest, TriggersDoNotReportTheirOwnBody) {
  // An enemy: kinematic body, solid capsule and a strike trigger on one object.
  GameObject& enemy = Make("Enemy", {10.0f, 0.0f, 0.0f});
  Body(enemy, true);
  Capsule(enemy, 0.5f, 2.0f);
  Sphere(enemy, 1.0f, true);
  auto& log = enemy.AddComponent<Recorder>();
  Step(3);
  EXPECT_TRUE(log.stays.empty());
  EXPECT_TRUE(log.enters.empty());
}

TEST_F(TriggerTest, ReportsReachTheBodyOnAnAncestorAndNameTheChildCollider) {
  // A body whose solid parts sit on two children; only the right one reaches the zone.
  GameObject& carrier = Make("Carrier", {0.0f, 0.0f, 0.0f});
  Body(carrier, true);
  auto& carrierLog = carrier.AddComponent<Recorder>();
  GameObject& left = world.CreateObject("Left", &carrier.transform());
  left.transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
  Sphere(left, 0.5f);
  GameObject& right = world.CreateObject("Right", &carrier.transform());
  right.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
  Sphere(right, 0.5f);
  auto& rightLog = right.AddComponent<Recorder>();
  carrier.transform().SetPosition({-3.5f, 0.0f, 0.0f});  // Right at -0.5: inside the zone
  Step(1);
  EXPECT_EQ(zoneLog->stays, std::vector<std::string>{"Right"});
  EXPECT_EQ(rightLog.stays, std::vector<std::string>{"Zone"});
  EXPECT_EQ(carrierLog.stays, std::vector<std::string>{"Zone"});
}

TEST_F(TriggerTest, EscapingExceptionsAreLoggedAndOthersStillHear) {
  class Thrower : public Component {
   public:
    void OnTriggerStay(Collider&) override { throw std::runtime_error("boom"); }
  };
  world.SetRethrowHookErrors(false);
  trigger->gameObject().AddComponent<Thrower>();
  ball->transform().SetPosition({0.0f, 0.0f, 0.0f});
  Step(1);
  EXPECT_EQ(world.HookErrorCount(), 1);
  EXPECT_EQ(zoneLog->stays.size(), 1u);
  EXPECT_EQ(ballLog->stays.size(), 1u);
}

}  // namespace
}  // namespace bonk
