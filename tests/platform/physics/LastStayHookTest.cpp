// A trigger-stay hook that ends the report it is part of, being the last hearer of its side:
// nobody after it on the pair hears about it, on its own side's carrier or on the other side.
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

enum class Ending { OwnOff, OtherOff, OtherDestroyed };

// Every hearer writes to one shared log; the first call of all ends the report.
class Ender : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  Collider* own = nullptr;
  Ending ending = Ending::OwnOff;

  void OnTriggerStay(Collider& other) override {
    log->push_back(gameObject().Name() + "<" + other.gameObject().Name());
    if (log->size() != 1) {
      return;
    }
    switch (ending) {
      case Ending::OwnOff:
        own->SetEnabled(false);
        break;
      case Ending::OtherOff:
        other.SetEnabled(false);
        break;
      case Ending::OtherDestroyed:
        world().DestroyImmediate(other.gameObject());
        break;
    }
  }
};

struct LastHookCase {
  const char* name;
  bool zoneHears;
  bool ballHears;
  bool carrierHears;
  Ending ending;
};

class LastStayHookTest : public PhysicsTest, public ::testing::WithParamInterface<LastHookCase> {
 protected:
  // A static trigger box; a kinematic carrier whose only collider, a ball, sits on a child
  // inside the box. Each side has at most one hearer per object.
  void SetUp() override {
    PhysicsTest::SetUp();
    zone = &Make("Zone", {0.0f, 0.0f, 0.0f});
    zoneBox = &Box(*zone, {2.0f, 2.0f, 2.0f}, true);
    carrier = &Make("Carrier", {0.0f, 0.0f, 0.0f});
    Body(*carrier, true);
    ball = &world.CreateObject("Ball", &carrier->transform());
    ball->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    ballSphere = &Sphere(*ball, 0.5f);
  }

  void Hear(GameObject& object, Collider& own) {
    auto& hearer = object.AddComponent<Ender>();
    hearer.log = &log;
    hearer.own = &own;
    hearer.ending = GetParam().ending;
  }

  std::vector<std::string> log;
  GameObject* zone = nullptr;
  BoxCollider* zoneBox = nullptr;
  GameObject* carrier = nullptr;
  GameObject* ball = nullptr;
  SphereCollider* ballSphere = nullptr;
};

TEST_P(LastStayHookTest, HookThatEndsTheReportIsTheOnlyOneCalled) {
  const LastHookCase& c = GetParam();
  if (c.zoneHears) {
    Hear(*zone, *zoneBox);
  }
  if (c.ballHears) {
    Hear(*ball, *ballSphere);
  }
  if (c.carrierHears) {
    Hear(*carrier, *ballSphere);
  }
  Step(3);
  ASSERT_EQ(log.size(), 1u) << (log.size() > 1 ? log[1] : std::string("nothing heard"));
}

// The ball's side hears with the ball first, then its carrier. Within one side only the other
// side's going away ends the report, so a switched-off other side is a case across sides only.
INSTANTIATE_TEST_SUITE_P(
    Sides, LastStayHookTest,
    ::testing::Values(
        LastHookCase{"BothSidesOwnOff", true, true, false, Ending::OwnOff},
        LastHookCase{"BothSidesOtherOff", true, true, false, Ending::OtherOff},
        LastHookCase{"BothSidesOtherDestroyed", true, true, false, Ending::OtherDestroyed},
        LastHookCase{"ZoneAndCarrierOwnOff", true, false, true, Ending::OwnOff},
        LastHookCase{"ZoneAndCarrierOtherOff", true, false, true, Ending::OtherOff},
        LastHookCase{"ZoneAndCarrierOtherDestroyed", true, false, true, Ending::OtherDestroyed},
        LastHookCase{"BallThenCarrierOwnOff", false, true, true, Ending::OwnOff},
        LastHookCase{"BallThenCarrierOtherDestroyed", false, true, true, Ending::OtherDestroyed},
        LastHookCase{"AllThreeOwnOff", true, true, true, Ending::OwnOff},
        LastHookCase{"AllThreeOtherDestroyed", true, true, true, Ending::OtherDestroyed}),
    [](const ::testing::TestParamInfo<LastHookCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace bonk
