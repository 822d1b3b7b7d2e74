// The physics keeps what it found of each collider and body from one look to the next. None of
// it may outlive them: colliders and bodies that are destroyed, switched off or replaced by new
// ones between steps and queries are seen gone at once, and what takes their place is seen
// where it is.
#include <functional>
#include <optional>
#include <string>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class ObjectTurnoverTest : public PhysicsTest {
 protected:
  // Name of the first object straight below the point, or "" for nothing. What has left must
  // not hide the floor below it.
  std::string HitBelow(const glm::vec3& from) {
    const auto hit = Physics().Raycast(from, {0.0f, -1.0f, 0.0f}, 50.0f, QueryTriggers::Collide);
    return hit ? hit->collider->gameObject().Name() : "";
  }
};

struct LeaveCase {
  const char* name;
  std::function<void(World& world, Collider& collider)> leave;
};

// The ways a collider leaves; each is followed by a new collider of the same kind, which often
// takes the old one's memory.
const LeaveCase kLeaves[] = {
    {"object destroyed", [](World& w, Collider& c) { w.DestroyImmediate(c.gameObject()); }},
    {"collider destroyed", [](World& w, Collider& c) { w.DestroyImmediate(c); }},
    {"collider switched off", [](World&, Collider& c) { c.SetEnabled(false); }},
    {"object hidden", [](World&, Collider& c) { c.gameObject().SetActive(false); }},
};

struct HolderCase {
  const char* name;
  // A sphere of radius 0.5 at x = 0 under the name "Old", as a lone collider, part of a
  // kinematic body or a trigger on one.
  std::function<SphereCollider&(ObjectTurnoverTest& test, GameObject& old)> make;
};

TEST_F(ObjectTurnoverTest, CollidersReplacedBetweenQueriesAreNeverTakenForTheOldOnes) {
  const HolderCase holders[] = {
      {"lone",
       [](ObjectTurnoverTest&, GameObject& old) -> SphereCollider& {
         auto& sphere = old.AddComponent<SphereCollider>();
         return sphere;
       }},
      {"part of a body",
       [](ObjectTurnoverTest&, GameObject& old) -> SphereCollider& {
         old.AddComponent<RigidBody>().isKinematic = true;
         return old.AddComponent<SphereCollider>();
       }},
      {"trigger on a body",
       [](ObjectTurnoverTest&, GameObject& old) -> SphereCollider& {
         old.AddComponent<RigidBody>().isKinematic = true;
         auto& sphere = old.AddComponent<SphereCollider>();
         sphere.isTrigger = true;
         return sphere;
       }},
  };
  for (const HolderCase& holder : holders) {
    for (const LeaveCase& leave : kLeaves) {
      for (const bool stepBetween : {false, true}) {
        SCOPED_TRACE(std::string(holder.name) + ", " + leave.name +
                     (stepBetween ? ", step between" : ", same step"));
        world.DestroyAllObjects();
        Floor();
        GameObject& keeper = Make("Keeper", {-3.0f, 0.0f, 0.0f});
        Sphere(keeper, 0.5f);
        GameObject& old = Make("Old", {0.0f, 0.0f, 0.0f});
        SphereCollider& gone = holder.make(*this, old);
        Step();
        ASSERT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Old");
        leave.leave(world, gone);
        GameObject& fresh = Make("New", {3.0f, 0.0f, 0.0f});
        Sphere(fresh, 0.5f);
        if (stepBetween) {
          Step();
        }
        EXPECT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Floor");
        EXPECT_EQ(HitBelow({3.0f, 10.0f, 0.0f}), "New");
        // Both the newcomer and what stayed follow their moves at once.
        fresh.transform().SetPosition({6.0f, 0.0f, 0.0f});
        keeper.transform().SetPosition({-6.0f, 0.0f, 0.0f});
        EXPECT_EQ(HitBelow({3.0f, 10.0f, 0.0f}), "Floor");
        EXPECT_EQ(HitBelow({6.0f, 10.0f, 0.0f}), "New");
        EXPECT_EQ(HitBelow({-6.0f, 10.0f, 0.0f}), "Keeper");
        Step();
        EXPECT_EQ(HitBelow({6.0f, 10.0f, 0.0f}), "New");
        EXPECT_EQ(HitBelow({-3.0f, 10.0f, 0.0f}), "Floor");
        EXPECT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Floor");
      }
    }
  }
}

// Switched off and on again between two queries: the collider counts as a newcomer, and its
// moves and field changes are followed from then on.
TEST_F(ObjectTurnoverTest, ColliderSwitchedOffAndOnFollowsItsMovesAndFields) {
  Floor();
  GameObject& object = Make("Box", {0.0f, 0.0f, 0.0f});
  Body(object, true);
  BoxCollider& box = Box(object, glm::vec3(1.0f));
  GameObject& other = Make("Other", {3.0f, 0.0f, 0.0f});
  BoxCollider& otherBox = Box(other, glm::vec3(1.0f));
  Step();
  box.SetEnabled(false);
  EXPECT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Floor");
  box.SetEnabled(true);
  EXPECT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Box");
  object.transform().SetPosition({0.0f, 0.0f, 5.0f});
  EXPECT_EQ(HitBelow({0.0f, 10.0f, 5.0f}), "Box");
  EXPECT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Floor");
  // A field of a still collider counts from the next step, here after the other one came back.
  otherBox.SetEnabled(false);
  otherBox.SetEnabled(true);
  box.size = {1.0f, 1.0f, 12.0f};
  Step();
  EXPECT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Box");
  // Switching the body off and on leaves the box a collider of the body again.
  object.GetComponent<RigidBody>()->SetEnabled(false);
  object.GetComponent<RigidBody>()->SetEnabled(true);
  object.transform().SetPosition({0.0f, 0.0f, 20.0f});
  EXPECT_EQ(HitBelow({0.0f, 10.0f, 20.0f}), "Box");
  EXPECT_EQ(HitBelow({0.0f, 10.0f, 0.0f}), "Floor");
}

// A hook that moves, queries, removes and queries again in one go sees each change at once,
// and the step that follows sees what the hook did after its last query.
class Rearranger : public Component {
 public:
  GameObject* mover = nullptr;
  GameObject* doomed = nullptr;
  std::vector<std::string> seen;

  void OnPhysicsStep() override {
    if (!mover) {
      return;
    }
    mover->transform().SetPosition({4.0f, 0.0f, 0.0f});
    seen.push_back(Below({4.0f, 10.0f, 0.0f}));
    world().DestroyImmediate(*doomed);
    seen.push_back(Below({-4.0f, 10.0f, 0.0f}));
    // After the last query: only the step can see it.
    mover->transform().SetPosition({8.0f, 0.0f, 0.0f});
    mover->GetComponent<BoxCollider>()->size = {1.0f, 6.0f, 1.0f};
    mover = nullptr;
  }

 private:
  std::string Below(const glm::vec3& from) {
    const auto hit = world().GetSystem<PhysicsWorld>().Raycast(from, {0.0f, -1.0f, 0.0f}, 50.0f);
    return hit ? hit->collider->gameObject().Name() : "";
  }
};

TEST_F(ObjectTurnoverTest, HookSeesItsOwnChangesAndTheStepSeesWhatCameAfter) {
  GameObject& mover = Make("Mover", {0.0f, 0.0f, 0.0f});
  Body(mover, true);
  Box(mover, glm::vec3(1.0f));
  GameObject& doomed = Make("Doomed", {-4.0f, 0.0f, 0.0f});
  Box(doomed, glm::vec3(1.0f));
  // Only the tall box where the hook leaves it reaches up into the zone.
  GameObject& zone = Make("Zone", {8.0f, 2.5f, 0.0f});
  Box(zone, glm::vec3(1.0f), true);
  Recorder& heard = zone.AddComponent<Recorder>();
  Step();
  Rearranger& hook = Make("Hook", {0.0f, 0.0f, 0.0f}).AddComponent<Rearranger>();
  Step();
  hook.mover = &mover;
  hook.doomed = &doomed;
  Step();
  EXPECT_EQ(hook.seen, (std::vector<std::string>{"Mover", ""}));
  EXPECT_EQ(heard.stays, std::vector<std::string>{"Mover"});
}

}  // namespace
}  // namespace bonk

namespace bonk {
namespace {

struct CrowdLeaveCase {
  const char* name;
  int leaving;         // lone boxes destroyed in the same frame as the body's part
  bool carrierLeaves;  // and the body under a trigger
};

// Many colliders leave in one frame, among them a part of a body and the body of a trigger:
// the rest of the scene stays where it is and goes on following its moves.
TEST_F(ObjectTurnoverTest, CollidersLeavingTogetherTakeNothingElseWithThem) {
  const CrowdLeaveCase cases[] = {
      {"a few", 3, false}, {"a crowd", 40, false}, {"a few and a body", 3, true}};
  for (const CrowdLeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyAllObjects();
    Floor().transform().SetLocalScale({6.0f, 1.0f, 6.0f});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 50; ++i) {
      GameObject& box = Make("Box" + std::to_string(i), {2.0f * static_cast<float>(i), 0.0f, 0.0f});
      Box(box, glm::vec3(1.0f));
      boxes.push_back(&box);
    }
    GameObject& crate = Make("Crate", {0.0f, 0.0f, 10.0f});
    Body(crate, true);
    Box(crate, glm::vec3(1.0f));
    GameObject& side = world.CreateObject("Side", &crate.transform());
    side.transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    Box(side, glm::vec3(1.0f));
    GameObject& carrier = Make("Carrier", {0.0f, 0.0f, 20.0f});
    RigidBody& carried = Body(carrier, true);
    Sphere(carrier, 0.5f, true);
    Step();
    for (int i = 0; i < c.leaving; ++i) {
      world.DestroyImmediate(*boxes[static_cast<std::size_t>(i)]);
    }
    world.DestroyImmediate(*side.GetComponent<Collider>());
    if (c.carrierLeaves) {
      world.DestroyImmediate(carried);
    }
    Step();
    for (int i = 0; i < 50; ++i) {
      const float x = 2.0f * static_cast<float>(i);
      EXPECT_EQ(HitBelow({x, 10.0f, 0.0f}), i < c.leaving ? "Floor" : "Box" + std::to_string(i))
          << i;
    }
    EXPECT_EQ(HitBelow({3.0f, 10.0f, 10.0f}), "Floor");
    crate.transform().SetPosition({0.0f, 0.0f, 14.0f});
    carrier.transform().SetPosition({0.0f, 0.0f, 24.0f});
    boxes.back()->transform().SetPosition({0.0f, 0.0f, 30.0f});
    EXPECT_EQ(HitBelow({0.0f, 10.0f, 14.0f}), "Crate");
    EXPECT_EQ(HitBelow({0.0f, 10.0f, 24.0f}), "Carrier");
    EXPECT_EQ(HitBelow({0.0f, 10.0f, 30.0f}), "Box49");
    Step();
    EXPECT_EQ(HitBelow({0.0f, 10.0f, 10.0f}), "Floor");
    EXPECT_EQ(HitBelow({0.0f, 10.0f, 20.0f}), "Floor");
    EXPECT_EQ(HitBelow({98.0f, 10.0f, 0.0f}), "Floor");
  }
}

}  // namespace
}  // namespace bonk
