// Ray and sphere queries, convex hulls and capsule axes: the shapes are where they look.
#include <algorithm>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class QueryTest : public PhysicsTest {};

// No step runs before the queries, so the raycasts must pick up objects that were just made.
TEST_F(QueryTest, RaycastFindsTheNearestSolidCollider) {
  GameObject& near = Make("Near", {0.0f, 0.0f, 3.0f});
  Box(near, glm::vec3(1.0f));
  GameObject& far = Make("Far", {0.0f, 0.0f, 8.0f});
  Box(far, glm::vec3(1.0f));
  GameObject& zone = Make("Zone", {0.0f, 0.0f, 1.0f});
  Box(zone, glm::vec3(1.0f), true);

  // The direction has length 2 on purpose: distance must still come back in world units. Near is 1
  // wide and centred at z 3, so its face is at 3 - 0.5 = 2.5. Zone stands in front of it but is a
  // trigger, which the default query passes through.
  const auto hit = Physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().Name(), "Near");
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

  // Zone's face is at z 0.5, ahead of Near's at 2.5, so once triggers count it becomes the nearest
  // hit.
  const auto trigger =
      Physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f, QueryTriggers::Collide);
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->collider->gameObject().Name(), "Zone");

  // A range of 2 ends short of Near's face at 2.5, and the trigger on the way does not count.
  EXPECT_FALSE(Physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 2.0f));
  EXPECT_FALSE(Physics().Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 100.0f));
}

TEST_F(QueryTest, RaycastNamesTheChildColliderOfABody) {
  GameObject& body = Make("Body", {0.0f, 0.0f, 0.0f});
  Body(body, true);
  GameObject& left = world.CreateObject("Left", &body.transform());
  left.transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  Sphere(left, 0.5f);
  GameObject& right = world.CreateObject("Right", &body.transform());
  right.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  Sphere(right, 0.5f);
  // Dropped at x 2, the ray crosses the right sphere alone. The hit must name the child that holds
  // the collider, while the attached body is the parent's.
  const auto hit = Physics().Raycast({2.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().Name(), "Right");
  EXPECT_EQ(hit->collider->AttachedRigidbody(), body.GetComponent<RigidBody>());
}

TEST_F(QueryTest, OverlapSphereFindsRealOverlapsOnly) {
  GameObject& touching = Make("Touching", {1.2f, 0.0f, 0.0f});
  Sphere(touching, 0.5f);
  // The sphere's bounding box reaches 1 on each axis and so overlaps this box; a test of bounds
  // alone would wrongly report it.
  GameObject& corner = Make("Corner", {1.3f, 1.3f, 1.3f});
  Box(corner, glm::vec3(1.0f));  // its corner at 0.8 per axis is 1.39 away
  GameObject& zone = Make("Zone", {-1.0f, 0.0f, 0.0f});
  Box(zone, glm::vec3(1.0f), true);
  std::vector<std::string> names;
  for (Collider* collider : Physics().OverlapSphere(glm::vec3(0.0f), 1.0f)) {
    names.push_back(collider->gameObject().Name());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Touching"});
  EXPECT_EQ(Physics().OverlapSphere(glm::vec3(0.0f), 1.0f, QueryTriggers::Collide).size(), 2u);
}

TEST_F(QueryTest, ConvexHullRestsOnItsLowestPointAndWaitsForPoints) {
  Floor();
  GameObject& piece = Make("Piece", {0.0f, 2.0f, 0.0f});
  Body(piece, false);
  auto& hull = piece.AddComponent<MeshCollider>();
  Step(10);
  // Without points the piece has no shape and falls through the floor.
  EXPECT_LT(piece.transform().Position().y, 2.0f);
  // Undo the fall, speed included, so the drop onto the hull starts from a known state.
  piece.transform().SetPosition({0.0f, 2.0f, 0.0f});
  piece.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
  // A square pyramid: base 2 x 2 at height -0.5, apex at 1.
  hull.points = {{-1.0f, -0.5f, -1.0f},
                 {1.0f, -0.5f, -1.0f},
                 {1.0f, -0.5f, 1.0f},
                 {-1.0f, -0.5f, 1.0f},
                 {0.0f, 1.0f, 0.0f}};
  Step(150);
  // The base lies 0.5 below the origin, so the piece rests with its origin at 0.5.
  EXPECT_NEAR(piece.transform().Position().y, 0.5f, 0.05f);
}

TEST_F(QueryTest, CapsuleLiesAlongItsDirection) {
  GameObject& log = Make("Log", {0.0f, 0.0f, 0.0f});
  auto& capsule = Capsule(log, 0.5f, 4.0f);
  // Direction 0 is the x axis. The length of 4 includes the round ends, so the capsule reaches x 2
  // but z 0.5.
  capsule.direction = 0;
  EXPECT_TRUE(Physics().Raycast({1.8f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f));
  EXPECT_FALSE(Physics().Raycast({0.0f, 5.0f, 1.8f}, {0.0f, -1.0f, 0.0f}, 10.0f));
  const Bounds bounds = capsule.WorldBounds();
  EXPECT_NEAR(bounds.extents.x, 2.0f, 1e-5f);
  EXPECT_NEAR(bounds.extents.y, 0.5f, 1e-5f);
}

TEST_F(QueryTest, BoundsFollowRotationAndScale) {
  GameObject& crate = Make("Crate", {1.0f, 0.0f, 0.0f});
  auto& box = Box(crate, {2.0f, 1.0f, 1.0f});
  box.center = {0.0f, 1.0f, 0.0f};
  crate.transform().SetLocalScale(glm::vec3(2.0f));
  crate.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  // Scaled size is 4 x 2 x 2; the quarter turn about y swaps x and z, giving half sizes 1 and 2.
  // The centre offset scales too: 1 becomes 2.
  const Bounds bounds = box.WorldBounds();
  EXPECT_NEAR(bounds.center.y, 2.0f, 1e-5f);
  EXPECT_NEAR(bounds.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(bounds.extents.z, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace bonk
