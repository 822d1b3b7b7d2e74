// Bodies that stood still for a while are skipped cheaply by each step; whatever code then does
// to them, or to the bodies around them, still counts from the next step.
#include <functional>
#include <memory>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class StandingStillTest : public PhysicsTest {};

struct StillChangeCase {
  const char* name;
  bool kinematic;
  bool gravity;
  std::function<void(RigidBody&)> change;
};

// A crate hangs in the air without moving long enough to fall asleep, then one field changes
// and nothing else: it must fall.
TEST_F(StandingStillTest, FieldChangedOnAStillBodyCountsFromTheNextStep) {
  const StillChangeCase cases[] = {
      {"kinematic made dynamic", true, true, [](RigidBody& body) { body.isKinematic = false; }},
      {"weightless given gravity", false, false, [](RigidBody& body) { body.useGravity = true; }},
      {"frozen height let go", false, true,
       [](RigidBody& body) { body.constraints.freezePositionY = false; }},
  };
  for (const StillChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyAllObjects();
    Floor();
    GameObject& crate = Make("Crate", {0.0f, 3.0f, 0.0f});
    Box(crate, {1.0f, 1.0f, 1.0f});
    RigidBody& body = Body(crate, c.kinematic, c.gravity);
    body.constraints.freezePositionY = !c.kinematic && c.gravity;
    Step(60);
    ASSERT_NEAR(crate.transform().Position().y, 3.0f, 1e-4f);
    c.change(body);
    Step(25);
    EXPECT_LT(crate.transform().Position().y, 2.0f);
  }
}

// Each kinematic body's velocity is what its own transform did, however the bodies around it
// came and went: one that takes the place of a removed one, and one taken out of the
// simulation and put back by a switch to dynamic and back.
TEST_F(StandingStillTest, EveryKinematicBodyMeasuresItsOwnMotionAsBodiesComeAndGo) {
  std::vector<GameObject*> movers;
  for (int i = 0; i < 3; ++i) {
    GameObject& mover = Make("Mover", {3.0f * static_cast<float>(i), 0.0f, 0.0f});
    Body(mover, true);
    Sphere(mover, 0.5f);
    movers.push_back(&mover);
  }
  Step(5);
  world.Destroy(*movers[1]);
  Step();
  // Stands where the removed one stood, and starts out still too.
  GameObject& newcomer = Make("Newcomer", {3.0f, 0.0f, 0.0f});
  Body(newcomer, true);
  Sphere(newcomer, 0.5f);
  movers[1] = &newcomer;
  RigidBody& switched = *movers[2]->GetComponent<RigidBody>();
  switched.isKinematic = false;
  Step();
  switched.isKinematic = true;
  movers[2]->transform().SetPosition({6.0f, 0.0f, 0.0f});
  Step(4);
  for (GameObject* mover : movers) {
    EXPECT_EQ(mover->GetComponent<RigidBody>()->Velocity(), glm::vec3(0.0f)) << mover->Name();
  }
  for (std::size_t i = 0; i < movers.size(); ++i) {
    const float speed = static_cast<float>(i + 1);
    const glm::vec3 from = movers[i]->transform().Position();
    movers[i]->transform().SetPosition(from + glm::vec3(0.0f, 0.0f, speed * kStep));
  }
  Step();
  for (std::size_t i = 0; i < movers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(movers[i]->GetComponent<RigidBody>()->Velocity().z, static_cast<float>(i + 1),
                1e-2f);
  }
  Step();
  for (GameObject* mover : movers) {
    EXPECT_EQ(mover->GetComponent<RigidBody>()->Velocity(), glm::vec3(0.0f)) << mover->Name();
  }
}

// A part on a child object of a body that stands still moves while nothing else does: the
// body's shape follows it.
TEST_F(StandingStillTest, ChildPartMovedUnderAStillBodyIsFoundWhereItWent) {
  GameObject& holder = Make("Holder", {0.0f, 0.0f, 0.0f});
  Body(holder, true);
  GameObject& arm = world.CreateObject("Arm", &holder.transform());
  arm.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  Box(arm, {1.0f, 1.0f, 1.0f});
  Step(30);
  auto topAt = [&](float x) -> float {
    const auto hit = Physics().Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f);
    return hit ? hit->point.y : -1.0f;
  };
  ASSERT_NEAR(topAt(0.0f), 0.5f, 1e-3f);
  arm.transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
  Step();
  EXPECT_NEAR(topAt(4.0f), 0.5f, 1e-3f);
  EXPECT_EQ(topAt(0.0f), -1.0f);
}

// Scenery that stood still is put under a kinematic body where it stands, so its world pose
// does not change: it is now a part of the body, and bumps into scenery as the body moves.
TEST_F(StandingStillTest, StillSceneryTakenUnderABodyWhereItStandsMovesAsPartOfIt) {
  GameObject& holder = Make("Holder", {0.0f, 0.0f, 0.0f});
  Body(holder, true);
  GameObject& plank = Make("Plank", {3.0f, 0.0f, 0.0f});
  Box(plank, {1.0f, 1.0f, 1.0f});
  GameObject& wall = Make("Wall", {3.0f, 0.0f, 3.0f});
  Box(wall, {1.0f, 1.0f, 1.0f});
  auto& heard = wall.AddComponent<Recorder>();
  Step(30);
  plank.transform().SetParent(&holder.transform(), true);
  ASSERT_EQ(plank.transform().Position(), glm::vec3(3.0f, 0.0f, 0.0f));
  Step();
  for (int i = 0; i < 10 && heard.enters.empty(); ++i) {
    holder.transform().Translate({0.0f, 0.0f, 0.5f});
    Step();
  }
  EXPECT_EQ(heard.enters, (std::vector<std::string>{"Plank"}));
}

}  // namespace
}  // namespace bonk
