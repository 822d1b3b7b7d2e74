// Who hears a trigger-stay report when hooks change the listeners while it is delivered, and
// when objects come and go between steps.
#include <functional>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

// Runs a test's action on its first report, then only records.
class Once : public Recorder {
 public:
  std::function<void(Collider&)> action;

  void OnTriggerStay(Collider& other) override {
    Recorder::OnTriggerStay(other);
    if (action) {
      const auto run = std::move(action);
      action = nullptr;
      run(other);
    }
  }
};

class TriggerHearerTest : public PhysicsTest {
 protected:
  // A static trigger box at the origin; a kinematic carrier whose body sits on the carrier and
  // whose only collider, a ball, sits on a child inside the zone.
  void SetUp() override {
    PhysicsTest::SetUp();
    zone = &Make("Zone", {0.0f, 0.0f, 0.0f});
    Box(*zone, {2.0f, 2.0f, 2.0f}, true);
    carrier = &Make("Carrier", {0.0f, 0.0f, 0.0f});
    Body(*carrier, true);
    carrierLog = &carrier->AddComponent<Recorder>();
    ball = &world.CreateObject("Ball", &carrier->transform());
    ball->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    Sphere(*ball, 0.5f);
    ballHook = &ball->AddComponent<Once>();
  }

  GameObject* zone = nullptr;
  GameObject* carrier = nullptr;
  Recorder* carrierLog = nullptr;
  GameObject* ball = nullptr;
  Once* ballHook = nullptr;
};

TEST_F(TriggerHearerTest, BallAndItsCarrierBothHearEveryStep) {
  Step(3);
  EXPECT_EQ(ballHook->stays, std::vector<std::string>(3, "Zone"));
  EXPECT_EQ(carrierLog->stays, std::vector<std::string>(3, "Zone"));
}

// The ball's hook switches off or removes the carrier's listener before the carrier's turn.
TEST_F(TriggerHearerTest, CarrierListenerTurnedOffByTheBallsHookHearsNothing) {
  ballHook->action = [&](Collider&) { carrierLog->SetEnabled(false); };
  Step(2);
  EXPECT_EQ(ballHook->stays.size(), 2u);
  EXPECT_TRUE(carrierLog->stays.empty());
}

TEST_F(TriggerHearerTest, CarrierListenerRemovedByTheBallsHookIsNeverCalled) {
  auto& late = carrier->AddComponent<Recorder>();
  ballHook->action = [&](Collider&) { world.DestroyImmediate(*carrierLog); };
  Step(2);
  EXPECT_EQ(ballHook->stays.size(), 2u);
  // The carrier's other listener still hears, from the very step its neighbour went.
  EXPECT_EQ(late.stays, std::vector<std::string>(2, "Zone"));
}

TEST_F(TriggerHearerTest, CarrierRemovedByTheBallsHookTakesTheBallWithIt) {
  ballHook->action = [&](Collider&) { world.DestroyImmediate(*carrier); };
  auto& zoneLog = zone->AddComponent<Recorder>();
  Step(3);
  EXPECT_EQ(world.Find("/Carrier"), nullptr);
  EXPECT_LE(zoneLog.stays.size(), 1u);
}

// The zone's hook destroys the ball's object at once: nothing more is said about it, on
// either side, and the zone's later listener does not hear it either.
TEST_F(TriggerHearerTest, OtherSideDestroyedAtOnceByAHookEndsItsReports) {
  auto& first = zone->AddComponent<Once>();
  auto& second = zone->AddComponent<Recorder>();
  first.action = [&](Collider& other) { world.DestroyImmediate(other.gameObject()); };
  Step(3);
  EXPECT_EQ(first.stays, std::vector<std::string>{"Ball"});
  EXPECT_TRUE(second.stays.empty());
  EXPECT_EQ(world.Find("/Carrier/Ball"), nullptr);
}

// Objects made after others were destroyed may reuse their slots; they are heard with their
// own listeners, never with those of the object that was there before.
TEST_F(TriggerHearerTest, NewObjectsHearWithTheirOwnListenersAfterOthersWent) {
  zone->AddComponent<Recorder>();
  Step(1);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    world.DestroyImmediate(*zone);
    zone = &Make("Zone", {0.0f, 0.0f, 0.0f});
    std::vector<Recorder*> logs;
    for (int i = 0; i <= round; ++i) {
      logs.push_back(&zone->AddComponent<Recorder>());
    }
    Box(*zone, {2.0f, 2.0f, 2.0f}, true);
    Step(2);
    for (const Recorder* log : logs) {
      EXPECT_EQ(log->stays, std::vector<std::string>(2, "Ball"));
    }
  }
}

}  // namespace
}  // namespace bonk
