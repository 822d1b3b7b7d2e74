// A step with many trigger overlaps, whose first hook changes objects that are reported later in
// the same delivery: every later report is delivered as the objects stand by then, never as
// they stood when the delivery began.
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

// Writes "<own object> < <other object>" to a shared log for each report.
class Listener : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void()> once;

  void OnTriggerStay(Collider& other) override {
    log->push_back(gameObject().Name() + " < " + other.gameObject().Name());
    if (once) {
      const auto run = std::move(once);
      once = nullptr;
      run();
    }
  }
};

struct Ball {
  GameObject* object = nullptr;
  SphereCollider* collider = nullptr;
  Listener* listener = nullptr;
};

struct Change {
  const char* name;
  std::function<void(World&, Ball&)> apply;
  // Whether the changed ball still reports to the zone, and whether its first listener still
  // hears the zone.
  bool zoneHearsIt;
  bool itHearsZone;
};

class LongDeliveryTest : public PhysicsTest {
 protected:
  static constexpr int kBalls = 40;

  void SetUp() override {
    PhysicsTest::SetUp();
    zone = &Make("Zone", {0.0f, 0.0f, 0.0f});
    Box(*zone, {60.0f, 2.0f, 60.0f}, true);
    zoneListener = &zone->AddComponent<Listener>();
    zoneListener->log = &log;
    for (int i = 0; i < kBalls; ++i) {
      Ball ball;
      ball.object = &Make(
          "Ball" + std::to_string(i),
          {2.0f * static_cast<float>(i % 8) - 8.0f, 0.0f, 2.0f * static_cast<float>(i / 8) - 8.0f});
      ball.collider = &Sphere(*ball.object, 0.5f);
      ball.listener = &ball.object->AddComponent<Listener>();
      ball.listener->log = &log;
      balls.push_back(ball);
    }
  }

  bool Logged(const std::string& line) const {
    for (const std::string& entry : log) {
      if (entry == line) {
        return true;
      }
    }
    return false;
  }

  GameObject* zone = nullptr;
  Listener* zoneListener = nullptr;
  std::vector<Ball> balls;
  std::vector<std::string> log;
};

class LongDeliveryChangeTest : public LongDeliveryTest,
                               public ::testing::WithParamInterface<Change> {};

TEST_P(LongDeliveryChangeTest, ChangeByAnEarlyHookHoldsForEveryLaterReport) {
  const Change& change = GetParam();
  // The zone's first report changes every other ball not yet reported, many of them only a
  // few reports later.
  std::set<std::string> changed;
  zoneListener->once = [&] {
    for (std::size_t i = 0; i < balls.size(); i += 2) {
      const std::string name = balls[i].object->Name();
      if (!Logged("Zone < " + name) && !Logged(name + " < Zone")) {
        changed.insert(name);
        change.apply(world, balls[i]);
      }
    }
  };
  Step(1);
  ASSERT_GT(changed.size(), 10u);
  std::size_t expected = 0;
  for (const Ball& ball : balls) {
    const std::string name = "Ball" + std::to_string(&ball - balls.data());
    const bool isChanged = changed.count(name) != 0;
    const bool zoneHears = !isChanged || change.zoneHearsIt;
    const bool hearsZone = !isChanged || change.itHearsZone;
    EXPECT_EQ(Logged("Zone < " + name), zoneHears) << name;
    EXPECT_EQ(Logged(name + " < Zone"), hearsZone) << name;
    expected += (zoneHears ? 1 : 0) + (hearsZone ? 1 : 0);
  }
  EXPECT_EQ(log.size(), expected);
  // The next step reports the changed world in full.
  log.clear();
  Step(1);
  EXPECT_EQ(log.size(), expected);
}

const Change kChanges[] = {
    {"ObjectDestroyed", [](World& world, Ball& ball) { world.DestroyImmediate(*ball.object); },
     false, false},
    // Destroyed at the end of the frame: on its way out, it reports nothing more.
    {"ObjectDestroyedLater", [](World& world, Ball& ball) { world.Destroy(*ball.object); }, false,
     false},
    {"ColliderDestroyed", [](World& world, Ball& ball) { world.DestroyImmediate(*ball.collider); },
     false, false},
    {"ColliderSwitchedOff", [](World&, Ball& ball) { ball.collider->SetEnabled(false); }, false,
     false},
    {"ObjectDeactivated", [](World&, Ball& ball) { ball.object->SetActive(false); }, false, false},
    {"ListenerDestroyed", [](World& world, Ball& ball) { world.DestroyImmediate(*ball.listener); },
     true, false},
    {"ListenerSwitchedOff", [](World&, Ball& ball) { ball.listener->SetEnabled(false); }, true,
     false},
    // A new listener in place of the old one gives the object a new list of hearers.
    {"ListenerReplaced",
     [](World& world, Ball& ball) {
       std::vector<std::string>* log = ball.listener->log;
       world.DestroyImmediate(*ball.listener);
       ball.listener = &ball.object->AddComponent<Listener>();
       ball.listener->log = log;
     },
     true, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, LongDeliveryChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A hook that throws on every report stops nothing: each of the many overlaps is still
// delivered to both sides, step after step.
TEST_F(LongDeliveryTest, HookThatAlwaysThrowsLeavesEveryOtherReportDelivered) {
  class Thrower : public Component {
   public:
    int calls = 0;
    void OnTriggerStay(Collider&) override {
      ++calls;
      throw std::runtime_error("broken listener");
    }
  };
  world.SetRethrowHookErrors(false);
  auto& thrower = zone->AddComponent<Thrower>();
  Step(2);
  EXPECT_EQ(thrower.calls, 2 * kBalls);
  EXPECT_EQ(log.size(), static_cast<std::size_t>(2 * 2 * kBalls));
}

}  // namespace
}  // namespace bonk
