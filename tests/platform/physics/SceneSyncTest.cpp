// What the physics sees of the scene between steps and across them: queries made between two
// steps see every move at once, field changes count by the next step (or at once for the body
// a call names), and colliders that come and go mid-level collide or stop colliding.
#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class SceneSyncTest : public PhysicsTest {
 protected:
  // Height of the first solid thing straight below the point, if any.
  std::optional<float> TopBelow(const glm::vec3& from) {
    const auto hit = Physics().Raycast(from, {0.0f, -1.0f, 0.0f}, 50.0f);
    if (!hit) {
      return std::nullopt;
    }
    return hit->point.y;
  }
};

struct MoveCase {
  const char* name;
  // Changes the scene so that the top face of the box under x = 0 goes from 1 to the height.
  std::function<void(GameObject& holder, GameObject& box)> change;
  float top;
};

// Each case moves the box by another path between two queries of the same step.
TEST_F(SceneSyncTest, QueriesBetweenStepsSeeEveryMoveAtOnce) {
  const MoveCase cases[] = {
      {"moved",
       [](GameObject&, GameObject& box) {
         box.transform().SetPosition({0, 2, 0});
       },
       3},
      {"scaled",
       [](GameObject&, GameObject& box) {
         box.transform().SetLocalScale({1, 2, 1});
       },
       2},
      {"turned",
       [](GameObject&, GameObject& box) {
         box.transform().SetEulerAngles({0, 0, 90});
       },
       0.5f},
      {"parent moved",
       [](GameObject& holder, GameObject&) {
         holder.transform().SetPosition({0, 4, 0});
       },
       5},
      {"parent scaled",
       [](GameObject& holder, GameObject&) {
         holder.transform().SetLocalScale({1, 2, 1});
       },
       2},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyAllObjects();
    GameObject& holder = Make("Holder", {0.0f, 0.0f, 0.0f});
    GameObject& box = world.CreateObject("Box", &holder.transform());
    box.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Taller than wide, so that a quarter turn lowers the top.
    Box(box, {1.0f, 2.0f, 1.0f});
    Step();
    ASSERT_NEAR(TopBelow({0.0f, 10.0f, 0.0f}).value_or(-1.0f), 1.0f, 1e-3f);
    c.change(holder, box);
    const std::optional<float> top = TopBelow({0.0f, 10.0f, 0.0f});
    ASSERT_TRUE(top);
    EXPECT_NEAR(*top, c.top, 1e-3f);
    // A second move in the same step is seen too.
    holder.transform().Translate({0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(TopBelow({0.0f, 10.0f, 0.0f}).value_or(-1.0f), c.top + 1.0f, 1e-3f);
  }
}

TEST_F(SceneSyncTest, QueryMovesOnlyWhatMovedAndKeepsTheRestInPlace) {
  GameObject& still = Make("Still", {-3.0f, 0.0f, 0.0f});
  Box(still, glm::vec3(1.0f));
  GameObject& mover = Make("Mover", {3.0f, 0.0f, 0.0f});
  Box(mover, glm::vec3(1.0f));
  Step();
  mover.transform().SetPosition({3.0f, 2.0f, 0.0f});
  EXPECT_NEAR(TopBelow({3.0f, 10.0f, 0.0f}).value_or(-1.0f), 2.5f, 1e-3f);
  EXPECT_NEAR(TopBelow({-3.0f, 10.0f, 0.0f}).value_or(-1.0f), 0.5f, 1e-3f);
}

TEST_F(SceneSyncTest, FieldChangedBetweenQueriesCountsByTheNextStep) {
  GameObject& object = Make("Box", {0.0f, 0.0f, 0.0f});
  BoxCollider& box = Box(object, glm::vec3(1.0f));
  Step();
  box.size = {1.0f, 4.0f, 1.0f};
  TopBelow({0.0f, 10.0f, 0.0f});
  Step();
  EXPECT_NEAR(TopBelow({0.0f, 10.0f, 0.0f}).value_or(-1.0f), 2.0f, 1e-3f);
  // A trigger is no longer solid: the ray passes.
  box.isTrigger = true;
  Step();
  EXPECT_FALSE(TopBelow({0.0f, 10.0f, 0.0f}));
}

TEST_F(SceneSyncTest, FieldChangedAlongWithAMoveIsSeenByTheQuery) {
  GameObject& object = Make("Box", {0.0f, 0.0f, 0.0f});
  BoxCollider& box = Box(object, glm::vec3(1.0f));
  Step();
  box.size = {1.0f, 4.0f, 1.0f};
  object.transform().SetPosition({0.0f, 1.0f, 0.0f});
  EXPECT_NEAR(TopBelow({0.0f, 10.0f, 0.0f}).value_or(-1.0f), 3.0f, 1e-3f);
}

TEST_F(SceneSyncTest, BodyNamedByACallIsUpToDateAtOnce) {
  GameObject& object = Make("Crate", {0.0f, 5.0f, 0.0f});
  RigidBody& body = Body(object, true);
  Box(object, glm::vec3(1.0f));
  Step();
  // Made dynamic and pushed between steps: the push must reach a dynamic body.
  body.isKinematic = false;
  body.AddForce({0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange);
  EXPECT_NEAR(body.Velocity().z, 3.0f, 1e-4f);
  Step();
  EXPECT_GT(object.transform().Position().z, 0.04f);
  // Mass changed between steps: the next push divides by the new mass.
  body.mass = 4.0f;
  body.SetVelocity(glm::vec3(0.0f));
  body.AddForce({0.0f, 0.0f, 8.0f}, ForceMode::Impulse);
  EXPECT_NEAR(body.Velocity().z, 2.0f, 1e-3f);
}

TEST_F(SceneSyncTest, ControllerReshapedBetweenStepsMovesWithItsNewSize) {
  Floor();
  GameObject& wall = Make("Wall", {0.0f, 1.5f, 2.0f});
  Box(wall, {4.0f, 3.0f, 0.2f});
  GameObject& walker = Make("Walker", {0.0f, 1.0f, 0.0f});
  auto& controller = walker.AddComponent<CharacterController>();
  controller.radius = 0.4f;
  controller.height = 2.0f;
  Step();
  controller.radius = 1.0f;
  controller.Move({0.0f, 0.0f, 3.0f});
  // The wall's near face is at 1.9: the fatter capsule stops a radius and a skin before it.
  EXPECT_NEAR(walker.transform().Position().z, 1.9f - 1.0f - controller.skinWidth, 0.02f);
}

struct StillThenMovedCase {
  const char* name;
  bool moverIsTrigger;
  float gap;   // between the two shapes while both stand still
  float move;  // how far the mover then goes towards the other
};

// Kinematic bodies and triggers that stand still are not refreshed by the step; once one moves
// they must still find each other, whether the move is a nudge or a jump.
TEST_F(SceneSyncTest, StillKinematicsMeetOnceOneMoves) {
  const StillThenMovedCase cases[] = {
      {"ball nudged into a trigger", false, 0.02f, 0.05f},
      {"ball jumps into a trigger", false, 6.0f, 6.1f},
      {"trigger nudged over a ball", true, 0.02f, 0.05f},
      {"trigger jumps over a ball", true, 6.0f, 6.1f},
  };
  for (const StillThenMovedCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyAllObjects();
    // Two kinematic unit spheres on the x axis; one of them carries a trigger sphere instead
    // of a solid one.
    GameObject& stander = Make("Stander", {0.0f, 0.0f, 0.0f});
    Body(stander, true);
    Sphere(stander, 0.5f, !c.moverIsTrigger);
    Recorder& heard = stander.AddComponent<Recorder>();
    GameObject& mover = Make("Mover", {1.0f + c.gap, 0.0f, 0.0f});
    Body(mover, true);
    Sphere(mover, 0.5f, c.moverIsTrigger);
    Step(10);
    ASSERT_TRUE(heard.stays.empty());
    mover.transform().Translate({-c.move, 0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(heard.stays, std::vector<std::string>(2, "Mover"));
  }
}

// Both balls change size in the same step while the trigger knows them: what the trigger
// measured of their old shapes must not linger.
TEST_F(SceneSyncTest, ShapesChangedTogetherAreMeasuredAnew) {
  GameObject& zone = Make("Zone", {0.0f, 0.0f, 0.0f});
  Box(zone, {2.0f, 2.0f, 2.0f}, true);
  Recorder& heard = zone.AddComponent<Recorder>();
  GameObject& shrinking = Make("Shrinking", {1.2f, 0.0f, 0.0f});
  Body(shrinking, true);
  SphereCollider& small = Sphere(shrinking, 0.5f);
  GameObject& growing = Make("Growing", {-1.8f, 0.0f, 0.0f});
  Body(growing, true);
  SphereCollider& large = Sphere(growing, 0.5f);
  Step(2);
  EXPECT_EQ(heard.stays, std::vector<std::string>(2, "Shrinking"));
  heard.Clear();
  small.radius = 0.1f;
  large.radius = 1.0f;
  growing.transform().SetLocalScale(glm::vec3(1.0f));  // and a move-free touch of the pose
  Step(2);
  EXPECT_EQ(heard.stays, std::vector<std::string>(2, "Growing"));
  // Back again, this time by scale.
  heard.Clear();
  shrinking.transform().SetLocalScale(glm::vec3(5.0f));
  growing.transform().SetLocalScale(glm::vec3(0.5f));
  Step(1);
  EXPECT_EQ(heard.stays, std::vector<std::string>{"Shrinking"});
}

struct TopologyCase {
  const char* name;
  std::function<void(World& world, GameObject& crate)> change;
  // What a ray straight down at x = 0 and at x = 2 meets afterwards, "" for nothing.
  const char* hitAtCentre;
  const char* hitAtSide;
  // Height of the top met at x = 2 once the crate has been lifted by 3.
  float sideTopLifted;
};

// A kinematic crate body with a box on itself and a child box beside it; colliders and bodies
// come and go in the middle of a level.
TEST_F(SceneSyncTest, CollidersAndBodiesComingAndGoingMidLevel) {
  const TopologyCase cases[] = {
      {"nothing", [](World&, GameObject&) {}, "Crate", "Side", 3.5f},
      {"child collider removed",
       [](World& w, GameObject& crate) {
         w.DestroyImmediate(*crate.transform().Find("Side")->gameObject().GetComponent<Collider>());
       },
       "Crate", "", 0.0f},
      {"child collider disabled",
       [](World&, GameObject& crate) {
         crate.transform().Find("Side")->gameObject().GetComponent<Collider>()->SetEnabled(false);
       },
       "Crate", "", 0.0f},
      {"child collider added",
       [](World& w, GameObject& crate) {
         GameObject& extra = w.CreateObject("Extra", &crate.transform());
         extra.transform().SetLocalPosition({2.0f, 1.0f, 0.0f});
         extra.AddComponent<BoxCollider>();
       },
       "Crate", "Extra", 4.5f},
      {"body disabled",
       [](World&, GameObject& crate) { crate.GetComponent<RigidBody>()->SetEnabled(false); },
       "Crate", "Side", 3.5f},
      {"body and all its colliders disabled",
       [](World&, GameObject& crate) {
         crate.GetComponent<RigidBody>()->SetEnabled(false);
         crate.GetComponent<Collider>()->SetEnabled(false);
         crate.transform().Find("Side")->gameObject().GetComponent<Collider>()->SetEnabled(false);
       },
       "", "", 0.0f},
      {"crate hidden", [](World&, GameObject& crate) { crate.SetActive(false); }, "", "", 0.0f},
      {"child collider swapped for a new one",
       [](World& w, GameObject& crate) {
         crate.transform().Find("Side")->gameObject().GetComponent<Collider>()->SetEnabled(false);
         GameObject& extra = w.CreateObject("Extra", &crate.transform());
         extra.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
         extra.AddComponent<BoxCollider>();
       },
       "Crate", "Extra", 3.5f},
      {"own box turned trigger",
       [](World&, GameObject& crate) { crate.GetComponent<BoxCollider>()->isTrigger = true; }, "",
       "Side", 3.5f},
      {"child box moved to the top level",
       [](World&, GameObject& crate) { crate.transform().Find("Side")->SetParent(nullptr); },
       "Crate", "Side", 0.5f},
  };
  for (const TopologyCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyAllObjects();
    GameObject& crate = Make("Crate", {0.0f, 0.0f, 0.0f});
    Body(crate, true);
    Box(crate, glm::vec3(1.0f));
    GameObject& side = world.CreateObject("Side", &crate.transform());
    side.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    Box(side, glm::vec3(1.0f));
    Step(2);
    c.change(world, crate);
    Step(1);
    const auto nameBelow = [&](float x) -> std::string {
      const auto hit = Physics().Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f);
      return hit ? hit->collider->gameObject().Name() : "";
    };
    EXPECT_EQ(nameBelow(0.0f), c.hitAtCentre);
    EXPECT_EQ(nameBelow(2.0f), c.hitAtSide);
    crate.transform().SetPosition({0.0f, 3.0f, 0.0f});
    Step(1);
    const auto topBelow = [&](float x) {
      const auto hit = Physics().Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f);
      return hit ? hit->point.y : -1.0f;
    };
    if (*c.hitAtCentre != '\0') {
      EXPECT_NEAR(topBelow(0.0f), 3.5f, 1e-3f);
    }
    if (*c.hitAtSide != '\0') {
      EXPECT_NEAR(topBelow(2.0f), c.sideTopLifted, 1e-3f);
    }
  }
}

// A ball that leaves one box for another within a step touches as many things as before, but
// not the same ones: the new touch begins, the new overlap is reported.
TEST_F(SceneSyncTest, SwappingOnePartnerForAnotherInOneStepIsSeen) {
  for (const bool triggers : {false, true}) {
    SCOPED_TRACE(triggers ? "triggers" : "solid boxes");
    world.DestroyAllObjects();
    GameObject& left = Make("Left", {-3.0f, 0.0f, 0.0f});
    Box(left, glm::vec3(1.0f), triggers);
    GameObject& right = Make("Right", {3.0f, 0.0f, 0.0f});
    Box(right, glm::vec3(1.0f), triggers);
    GameObject& ball = Make("Ball", {-2.02f, 0.0f, 0.0f});
    Body(ball, true);
    Sphere(ball, 0.5f);
    Recorder& heard = ball.AddComponent<Recorder>();
    Step(3);
    ball.transform().SetPosition({2.02f, 0.0f, 0.0f});
    Step(1);
    if (triggers) {
      EXPECT_EQ(heard.stays, (std::vector<std::string>{"Left", "Left", "Left", "Right"}));
    } else {
      EXPECT_EQ(heard.enters, (std::vector<std::string>{"Left", "Right"}));
    }
  }
}

// A kinematic body's velocity is what its transform did over the last step, also after it has
// stood still for a while and after it stops again.
TEST_F(SceneSyncTest, KinematicVelocityFollowsStillnessAndMotion) {
  GameObject& object = Make("Mover", {0.0f, 0.0f, 0.0f});
  RigidBody& body = Body(object, true);
  Sphere(object, 0.5f);
  Step(5);
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
  for (int i = 1; i <= 3; ++i) {
    object.transform().SetPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(body.Velocity().x, 0.1f / kStep, 1e-2f);
  }
  Step();
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
  Step(3);
  EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
  // Off again after the pause, backwards this time.
  object.transform().SetPosition({0.2f, 0.0f, 0.0f});
  Step();
  EXPECT_NEAR(body.Velocity().x, -0.1f / kStep, 1e-2f);
}

struct ShapeFieldCase {
  const char* name;
  std::function<Collider&(GameObject&)> make;
  std::function<void(Collider&)> change;
  // Height of the top under (x, 0) before and after the change, -1 for nothing.
  float before;
  float after;
  float x = 0.0f;
};

// Every field that makes up a shape is seen when code changes it between steps.
TEST_F(SceneSyncTest, EveryShapeFieldCountsFromTheNextStep) {
  const ShapeFieldCase cases[] = {
      {"box size", [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) { static_cast<BoxCollider&>(c).size.y = 3.0f; }, 0.5f, 1.5f},
      {"box centre", [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) { c.center.y = 1.0f; }, 0.5f, 1.5f},
      {"sphere radius", [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2.0f; }, 0.5f, 2.0f},
      {"capsule height",
       [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 4.0f; }, 1.0f, 2.0f},
      {"capsule radius",
       [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 0.25f; }, 0.8f, -1.0f, 0.4f},
      {"capsule direction",
       [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; }, 1.0f, 0.5f},
      {"controller height",
       [](GameObject& o) -> Collider& { return o.AddComponent<CharacterController>(); },
       [](Collider& c) { static_cast<CharacterController&>(c).height = 3.0f; }, 1.0f, 1.5f},
      {"controller radius",
       [](GameObject& o) -> Collider& { return o.AddComponent<CharacterController>(); },
       [](Collider& c) { static_cast<CharacterController&>(c).radius = 1.5f; }, 1.0f, 1.5f},
  };
  for (const ShapeFieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.DestroyAllObjects();
    GameObject& object = Make("Shape", {0.0f, 0.0f, 0.0f});
    Collider& collider = c.make(object);
    Step();
    const auto top = [&] {
      const auto hit = Physics().Raycast({c.x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 50.0f);
      return hit ? hit->point.y : -1.0f;
    };
    EXPECT_NEAR(top(), c.before, 1e-3f);
    c.change(collider);
    Step();
    EXPECT_NEAR(top(), c.after, 1e-3f);
  }
}

// A hull keeps its number of points while code pulls one of them out in place, the last one
// or the first: only the values tell, and the next step meets the corner where it now is.
TEST_F(SceneSyncTest, HullPointMovedInPlaceCountsFromTheNextStep) {
  for (const bool last : {true, false}) {
    SCOPED_TRACE(last ? "last point" : "first point");
    world.DestroyAllObjects();
    GameObject& object = Make("Hull", {0.0f, 0.0f, 0.0f});
    auto& hull = object.AddComponent<MeshCollider>();
    for (const float x : {0.5f, -0.5f}) {
      for (const float y : {-0.5f, 0.5f}) {
        for (const float z : {-0.5f, 0.5f}) {
          hull.points.emplace_back(x, y, z);
        }
      }
    }
    if (!last) {
      std::reverse(hull.points.begin(), hull.points.end());
    }
    const glm::vec3 probe(-0.8f, 10.0f, 0.0f);
    const auto hits = [&] { return Physics().Raycast(probe, {0.0f, -1.0f, 0.0f}, 50.0f); };
    Step();
    EXPECT_FALSE(hits());
    // The corner at (-0.5, 0.5, 0.5) goes out to -1.5: the top now reaches over the probe.
    glm::vec3& corner = last ? hull.points.back() : hull.points.front();
    ASSERT_FLOAT_EQ(corner.y, 0.5f);
    corner.x = -1.5f;
    Step();
    const auto hit = hits();
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f, 0.02f);
  }
}

}  // namespace
}  // namespace bonk

namespace bonk {
namespace {

// Scenery that stood still for many steps and is then moved by code, between steps and with
// no query in between, is met where it now stands; moved back, it is gone from there again.
TEST_F(SceneSyncTest, SceneryIdleForLongThenMovedCountsAtTheNextStep) {
  Floor();
  GameObject& ball = Make("Ball", {0.0f, 0.5f, 0.0f});
  Body(ball, false);
  Sphere(ball, 0.5f);
  Recorder& recorder = ball.AddComponent<Recorder>();
  GameObject& ledge = Make("Ledge", {10.0f, 0.5f, 0.0f});
  Box(ledge, glm::vec3(1.0f));
  GameObject& zone = Make("Zone", {-10.0f, 0.5f, 0.0f});
  Box(zone, glm::vec3(2.0f), true);
  Step(30);
  ASSERT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
  ASSERT_TRUE(recorder.stays.empty());

  // The trigger comes over the resting ball, and leaves again.
  zone.transform().SetPosition({0.0f, 0.5f, 0.0f});
  Step();
  EXPECT_NE(std::find(recorder.stays.begin(), recorder.stays.end(), "Zone"), recorder.stays.end());
  zone.transform().SetPosition({-10.0f, 0.5f, 0.0f});
  Step();
  recorder.Clear();
  Step();
  EXPECT_TRUE(recorder.stays.empty());

  // The ledge is put under the ball as it falls from high up: it lands on the ledge.
  ball.transform().SetPosition({0.0f, 4.0f, 0.0f});
  Step(5);
  ledge.transform().SetPosition({0.0f, 0.5f, 0.0f});
  Step(60);
  EXPECT_NEAR(ball.transform().Position().y, 1.5f, 0.05f);
  // Taken away again, the ball drops to the floor.
  ledge.transform().SetPosition({10.0f, 0.5f, 0.0f});
  Step(60);
  EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.05f);
}

// Colliders that leave and come back over and over, more than half of them at a time, are
// heard once each while enabled and not at all while disabled: none is lost or counted twice.
TEST_F(SceneSyncTest, CollidersLeavingAndComingBackAreEachHeardOnce) {
  GameObject& zone = Make("Zone", {3.5f, 0.0f, 0.0f});
  Box(zone, {10.0f, 1.0f, 1.0f}, true);
  Recorder& recorder = zone.AddComponent<Recorder>();
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 8; ++i) {
    GameObject& box = Make("Box" + std::to_string(i), {static_cast<float>(i), 0.0f, 0.0f});
    boxes.push_back(&Box(box, glm::vec3(0.5f)));
  }
  Step(1);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // Each round takes out another set, most of the row at times, and brings it back later.
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i) {
      const bool out = (i + round) % 3 != 0;
      boxes[static_cast<std::size_t>(i)]->SetEnabled(!out);
      if (!out) {
        expected.push_back("Box" + std::to_string(i));
      }
    }
    recorder.Clear();
    Step(1);
    std::vector<std::string> heard = recorder.stays;
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, expected);
  }
}

}  // namespace
}  // namespace bonk
