// The physics components come out of scene copies with every tuning field, and a copied
// collider works in the copy's place.
#include "PhysicsFixture.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/scene/Instantiate.h"

namespace bonk {
namespace {

class PhysicsComponentsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    RegisterPhysicsComponents(registry);
    registry.Register<Recorder>("Recorder");
  }
  ComponentRegistry registry;
};

TEST_F(PhysicsComponentsTest, RegistersEveryPhysicsComponent) {
  for (const char* name : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider",
                           "MeshCollider", "CharacterController"}) {
    EXPECT_TRUE(registry.Contains(name)) << name;
  }
  EXPECT_NE(dynamic_cast<CapsuleCollider*>(registry.Create("CapsuleCollider").get()), nullptr);
}

TEST_F(PhysicsComponentsTest, CopiesKeepEveryTuningField) {
  GameObject& original = Make("Piece", {0.0f, 0.0f, 0.0f});
  original.SetActive(false);
  auto& body = original.AddComponent<RigidBody>();
  body.mass = 3.0f;
  body.isKinematic = true;
  body.useGravity = false;
  body.drag = 0.5f;
  body.angularDrag = 0.7f;
  body.constraints.freezeRotationY = true;
  auto& hull = original.AddComponent<MeshCollider>();
  hull.points = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  hull.isTrigger = true;
  hull.center = {0.0f, 2.0f, 0.0f};
  auto& capsule = original.AddComponent<CapsuleCollider>();
  capsule.radius = 0.3f;
  capsule.height = 1.5f;
  capsule.direction = 2;
  auto& walker = original.AddComponent<CharacterController>();
  walker.radius = 0.4f;
  walker.height = 1.8f;
  walker.slopeLimit = 30.0f;
  walker.stepOffset = 0.2f;
  walker.skinWidth = 0.05f;

  GameObject& copy = CloneObject(original, Placement{}, registry);
  const auto& copiedBody = *copy.GetComponent<RigidBody>();
  EXPECT_EQ(copiedBody.mass, 3.0f);
  EXPECT_TRUE(copiedBody.isKinematic);
  EXPECT_FALSE(copiedBody.useGravity);
  EXPECT_EQ(copiedBody.drag, 0.5f);
  EXPECT_EQ(copiedBody.angularDrag, 0.7f);
  EXPECT_EQ(copiedBody.constraints, body.constraints);
  const auto& copiedHull = *copy.GetComponent<MeshCollider>();
  EXPECT_EQ(copiedHull.points, hull.points);
  EXPECT_TRUE(copiedHull.isTrigger);
  EXPECT_EQ(copiedHull.center, hull.center);
  const auto& copiedCapsule = *copy.GetComponent<CapsuleCollider>();
  EXPECT_EQ(copiedCapsule.Shape(), capsule.Shape());
  const auto& copiedWalker = *copy.GetComponent<CharacterController>();
  EXPECT_EQ(copiedWalker.Shape(), walker.Shape());
  EXPECT_EQ(copiedWalker.slopeLimit, 30.0f);
  EXPECT_EQ(copiedWalker.stepOffset, 0.2f);
  EXPECT_EQ(copiedWalker.skinWidth, 0.05f);
}

TEST_F(PhysicsComponentsTest, CopiedTriggerReportsWhereTheCopyStands) {
  GameObject& zone = Make("Zone", {0.0f, 0.0f, 0.0f});
  Box(zone, glm::vec3(2.0f), true);
  zone.AddComponent<Recorder>();
  GameObject& ball = Make("Ball", {10.0f, 0.0f, 0.0f});
  Body(ball, true);
  Sphere(ball, 0.5f);
  Placement there;
  there.position = glm::vec3(10.0f, 0.0f, 0.0f);
  GameObject& copy = CloneObject(zone, there, registry);
  Step(1);
  EXPECT_TRUE(zone.GetComponent<Recorder>()->stays.empty());
  EXPECT_EQ(copy.GetComponent<Recorder>()->stays, std::vector<std::string>{"Ball"});
}

}  // namespace
}  // namespace bonk
