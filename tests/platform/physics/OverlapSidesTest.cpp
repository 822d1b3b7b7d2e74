// A trigger overlap names both colliders and the bodies they belong to. When the same two
// colliders go on overlapping, a change of either body must still reach the right listeners,
// and two parts of one body in the same trigger are two overlaps.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class OverlapSidesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    zone = &Make("Zone", {0.0f, 0.0f, 0.0f});
    Box(*zone, {2.0f, 2.0f, 2.0f}, true);
    zoneLog = &zone->AddComponent<Recorder>();
  }

  // A kinematic body with a listener, standing at x.
  GameObject& Carrier(const std::string& name, float x) {
    GameObject& carrier = Make(name, {x, 0.0f, 0.0f});
    Body(carrier, true);
    carrier.AddComponent<Recorder>();
    return carrier;
  }

  static Recorder& Log(GameObject& object) { return *object.GetComponent<Recorder>(); }

  GameObject* zone = nullptr;
  Recorder* zoneLog = nullptr;
};

TEST_F(OverlapSidesTest, BallHandedToAnotherBodyReportsToItsNewCarrierOnly) {
  GameObject& first = Carrier("First", 0.0f);
  GameObject& second = Carrier("Second", 6.0f);
  GameObject& ball = world.CreateObject("Ball", &first.transform());
  Sphere(ball, 0.5f);
  Step(2);
  EXPECT_EQ(Log(first).stays, std::vector<std::string>(2, "Zone"));
  EXPECT_TRUE(Log(second).stays.empty());
  // The ball stays where it is, in the zone, but now belongs to the second body.
  ball.transform().SetParent(&second.transform());
  Step(2);
  EXPECT_EQ(Log(first).stays, std::vector<std::string>(2, "Zone"));
  EXPECT_EQ(Log(second).stays, std::vector<std::string>(2, "Zone"));
  // And back again.
  ball.transform().SetParent(&first.transform());
  Step(1);
  EXPECT_EQ(Log(first).stays, std::vector<std::string>(3, "Zone"));
  EXPECT_EQ(Log(second).stays, std::vector<std::string>(2, "Zone"));
  EXPECT_EQ(zoneLog->stays, std::vector<std::string>(5, "Ball"));
}

TEST_F(OverlapSidesTest, TwoPartsOfOneBodyInsideAreTwoOverlapsEveryStep) {
  GameObject& carrier = Carrier("Carrier", 0.0f);
  for (const float x : {-0.5f, 0.5f}) {
    GameObject& part = world.CreateObject(x < 0.0f ? "Left" : "Right", &carrier.transform());
    part.transform().SetLocalPosition({x, 0.0f, 0.0f});
    Sphere(part, 0.3f);
  }
  Step(3);
  EXPECT_EQ(Log(carrier).stays.size(), 6u);
  std::vector<std::string> heard = zoneLog->stays;
  std::sort(heard.begin(), heard.end());
  const std::vector<std::string> expected{"Left", "Left", "Left", "Right", "Right", "Right"};
  EXPECT_EQ(heard, expected);
}

TEST_F(OverlapSidesTest, OverlapsForgottenByAnUnloadWhileDeliveredStayForgotten) {
  // The ball's listener unloads the scene's physics and moves the ball out of the zone: the
  // overlaps delivered meanwhile must not come back as the next step's.
  GameObject& ball = Make("Ball", {0.0f, 0.0f, 0.0f});
  Sphere(ball, 0.5f);
  auto& ballLog = ball.AddComponent<Recorder>();
  Step(2);
  ASSERT_EQ(ballLog.stays, std::vector<std::string>(2, "Zone"));
  struct Unloader : Component {
    std::function<void()> action;
    void OnTriggerStay(Collider&) override {
      if (action) {
        const auto run = std::move(action);
        action = nullptr;
        run();
      }
    }
  };
  auto& unloader = ball.AddComponent<Unloader>();
  unloader.action = [&] {
    Physics().SceneUnloading();
    ball.transform().SetPosition({10.0f, 0.0f, 0.0f});
  };
  Step(1);
  ballLog.Clear();
  zoneLog->Clear();
  Step(3);
  EXPECT_TRUE(ballLog.stays.empty());
  EXPECT_TRUE(zoneLog->stays.empty());
  // Back inside, it is heard again.
  ball.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Step(1);
  EXPECT_EQ(ballLog.stays, std::vector<std::string>{"Zone"});
}

}  // namespace
}  // namespace bonk
