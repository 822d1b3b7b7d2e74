// Trigger stays reach the listeners an object has when its report is delivered, however often
// its components change and however many listening objects there are, and never one that a hook
// of an earlier report took away.
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

// A component without physics hooks: adding one gives its object a new components version.
class Marker : public Component {};

// Runs its action on each report, after recording it.
class Acting : public Recorder {
 public:
  std::function<void()> action;

  void OnTriggerStay(Collider& other) override {
    Recorder::OnTriggerStay(other);
    if (action) {
      action();
    }
  }
};

class StayHearerListTest : public PhysicsTest {
 protected:
  // A wide static trigger with a listener, and static balls inside it in a grid.
  void SetUp() override {
    PhysicsTest::SetUp();
    zone = &Make("Zone", {0.0f, 0.0f, 0.0f});
    Box(*zone, {60.0f, 2.0f, 60.0f}, true);
    zoneLog = &zone->AddComponent<Recorder>();
  }

  GameObject& Ball(int i) {
    GameObject& ball =
        Make("Ball" + std::to_string(i), {2.0f * static_cast<float>(i % 25) - 25.0f, 0.0f,
                                          2.0f * static_cast<float>(i / 25) - 25.0f});
    Sphere(ball, 0.5f);
    return ball;
  }

  GameObject* zone = nullptr;
  Recorder* zoneLog = nullptr;
};

TEST_F(StayHearerListTest, ManyListenersWhoseComponentsKeepChangingEachHearEveryStep) {
  // More listening objects than the lists first have room for, with components added and
  // listeners replaced between steps: lists of old versions pile up and must never be used.
  constexpr int kBalls = 300;
  std::vector<GameObject*> balls;
  std::vector<Recorder*> logs;
  std::vector<int> heardSince;  // the step each ball's current listener came in
  for (int i = 0; i < kBalls; ++i) {
    balls.push_back(&Ball(i));
    logs.push_back(&balls.back()->AddComponent<Recorder>());
    heardSince.push_back(0);
  }
  for (int step = 0; step < 12; ++step) {
    for (int i = 0; i < kBalls; ++i) {
      const auto at = static_cast<std::size_t>(i);
      if (i % 3 == step % 3) {
        balls[at]->AddComponent<Marker>();
      }
      if (i % 7 == step % 7) {
        world.DestroyImmediate(*logs[at]);
        logs[at] = &balls[at]->AddComponent<Recorder>();
        heardSince[at] = step;
      }
    }
    zoneLog->Clear();
    Step(1);
    ASSERT_EQ(zoneLog->stays.size(), static_cast<std::size_t>(kBalls)) << "step " << step;
    for (int i = 0; i < kBalls; ++i) {
      const auto at = static_cast<std::size_t>(i);
      ASSERT_EQ(logs[at]->stays, std::vector<std::string>(
                                     static_cast<std::size_t>(step - heardSince[at] + 1), "Zone"))
          << balls[at]->Name() << " step " << step;
    }
  }
}

TEST_F(StayHearerListTest, ListenerTakenAwayByAnotherObjectsHookIsNeverCalledAgain) {
  // Each ball's hook takes the listener off the other ball and gives it a new one, whichever
  // ball is told first: neither taken listener may hear after it went, and each new one hears
  // from the report after it came.
  GameObject& first = Ball(0);
  GameObject& second = Ball(1);
  auto& firstHook = first.AddComponent<Acting>();
  auto& secondHook = second.AddComponent<Acting>();
  Recorder* firstLog = &first.AddComponent<Recorder>();
  Recorder* secondLog = &second.AddComponent<Recorder>();
  int firstSwaps = 0;
  int secondSwaps = 0;
  firstHook.action = [&] {
    world.DestroyImmediate(*secondLog);
    secondLog = &second.AddComponent<Recorder>();
    ++secondSwaps;
  };
  secondHook.action = [&] {
    world.DestroyImmediate(*firstLog);
    firstLog = &first.AddComponent<Recorder>();
    ++firstSwaps;
  };
  for (int step = 0; step < 4; ++step) {
    Step(1);
    // Every report reached both hooks, and each swap happened once per report.
    EXPECT_EQ(firstHook.stays.size(), static_cast<std::size_t>(step) + 1);
    EXPECT_EQ(secondHook.stays.size(), static_cast<std::size_t>(step) + 1);
    EXPECT_EQ(firstSwaps, step + 1);
    EXPECT_EQ(secondSwaps, step + 1);
    // A listener lives from one swap to the next: it heard at most the one report in between.
    EXPECT_LE(firstLog->stays.size(), 1u);
    EXPECT_LE(secondLog->stays.size(), 1u);
  }
  EXPECT_EQ(zoneLog->stays.size(), 8u);
}

TEST_F(StayHearerListTest, BodyOnTheObjectItselfCarriesNothingButOnAParentItDoes) {
  // A kinematic body with its own ball and listener, and a child ball with its own listener:
  // the parent hears its ball's reports once, and the child's again as their carrier.
  GameObject& parent = Ball(0);
  auto& body = Body(parent, true);
  auto& parentLog = parent.AddComponent<Recorder>();
  GameObject& child = world.CreateObject("Child", &parent.transform());
  child.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  Sphere(child, 0.4f);
  auto& childLog = child.AddComponent<Recorder>();
  Step(2);
  EXPECT_EQ(parentLog.stays, std::vector<std::string>(4, "Zone"));
  EXPECT_EQ(childLog.stays, std::vector<std::string>(2, "Zone"));
  // Without the body each ball reports on its own, and the parent carries nothing.
  world.DestroyImmediate(body);
  parentLog.Clear();
  childLog.Clear();
  Step(2);
  EXPECT_EQ(parentLog.stays, std::vector<std::string>(2, "Zone"));
  EXPECT_EQ(childLog.stays, std::vector<std::string>(2, "Zone"));
  // A body on the child makes the child its own carrier: the parent hears only its own ball.
  Body(child, true);
  parentLog.Clear();
  childLog.Clear();
  Step(2);
  EXPECT_EQ(parentLog.stays, std::vector<std::string>(2, "Zone"));
  EXPECT_EQ(childLog.stays, std::vector<std::string>(2, "Zone"));
  EXPECT_EQ(zoneLog->stays.size(), 12u);
}

}  // namespace
}  // namespace bonk
