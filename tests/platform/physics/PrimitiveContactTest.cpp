// The closed-form contact tests must agree with Bullet's own narrowphase on whether two shapes
// overlap and how far apart they are: triggers and collision reports of non-dynamic colliders
// are built from them instead of Bullet's manifolds.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PrimitiveContact.h"

namespace bonk {
namespace {

enum class Kind { Sphere, Capsule, Box };

// A shape as a test places it: sphere radius size.x; capsule radius size.x and half its
// segment's length size.y along its own y; box half extents size.
struct Placed {
  Kind kind;
  glm::vec3 at;
  glm::vec3 size;
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
};

PrimitiveShape ToPrimitive(const Placed& placed) {
  const glm::mat3 axes = glm::mat3_cast(placed.turn);
  switch (placed.kind) {
    case Kind::Sphere:
      return PrimitiveShape::Sphere(placed.at, placed.size.x);
    case Kind::Capsule:
      return PrimitiveShape::Capsule(placed.at - axes[1] * placed.size.y,
                                     placed.at + axes[1] * placed.size.y, placed.size.x);
    case Kind::Box:
      return PrimitiveShape::Box(placed.at, axes, placed.size);
  }
  return {};
}

std::unique_ptr<btCollisionShape> ToBulletShape(const Placed& placed) {
  switch (placed.kind) {
    case Kind::Sphere:
      return std::make_unique<btSphereShape>(placed.size.x);
    case Kind::Capsule:
      return std::make_unique<btCapsuleShape>(placed.size.x, 2.0f * placed.size.y);
    case Kind::Box:
      return std::make_unique<btBoxShape>(ToBullet(placed.size));
  }
  return nullptr;
}

// The deepest or closest point Bullet's narrowphase finds, seen from a like our answers.
class ClosestResult final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit ClosestResult(const btCollisionObject& a) : a_(a) { m_closestDistanceThreshold = 50.0f; }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (found && point.getDistance() >= found->separation) {
      return 0.0f;
    }
    const bool aFirst = first->getCollisionObject() == &a_;
    const btVector3 onA = aFirst ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
    const btVector3 normal = aFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    found = ContactPoint{ToGlm(onA), ToGlm(normal), point.getDistance()};
    return 0.0f;
  }

  std::optional<ContactPoint> found;

 private:
  const btCollisionObject& a_;
};

// How far a point lies outside the placed shape; negative inside.
float SurfaceDistance(const Placed& placed, const glm::vec3& point) {
  const glm::vec3 local = glm::inverse(placed.turn) * (point - placed.at);
  switch (placed.kind) {
    case Kind::Sphere:
      return glm::length(local) - placed.size.x;
    case Kind::Capsule: {
      const float along = std::clamp(local.y, -placed.size.y, placed.size.y);
      return glm::length(local - glm::vec3(0.0f, along, 0.0f)) - placed.size.x;
    }
    case Kind::Box: {
      const glm::vec3 beyond = glm::abs(local) - placed.size;
      const float inside = std::max(beyond.x, std::max(beyond.y, beyond.z));
      return glm::length(glm::max(beyond, glm::vec3(0.0f))) + std::min(inside, 0.0f);
    }
  }
  return 0.0f;
}

// Where shapes lie side by side, many places are equally close and each engine picks its own:
// the point must lie on a's surface and, while apart, the separation back along the normal on
// b's.
void ExpectPointOnSurfaces(const Placed& a, const Placed& b, const ContactPoint& contact) {
  EXPECT_NEAR(SurfaceDistance(a, contact.point), 0.0f, 1e-3f);
  if (contact.separation > 0.0f) {
    EXPECT_NEAR(SurfaceDistance(b, contact.point - contact.normal * contact.separation), 0.0f,
                1e-3f);
  }
}

class PrimitiveContactTest : public ::testing::Test {
 protected:
  std::optional<ContactPoint> BulletAnswer(const Placed& a, const Placed& b) {
    const std::unique_ptr<btCollisionShape> shapeA = ToBulletShape(a);
    const std::unique_ptr<btCollisionShape> shapeB = ToBulletShape(b);
    btCollisionObject objectA;
    objectA.setCollisionShape(shapeA.get());
    objectA.setWorldTransform(ToBullet(a.at, a.turn));
    btCollisionObject objectB;
    objectB.setCollisionShape(shapeB.get());
    objectB.setWorldTransform(ToBullet(b.at, b.turn));
    ClosestResult result(objectA);
    world_.contactPairTest(&objectA, &objectB, result);
    return result.found;
  }

  // Bullet rounds box edges by its collision margin, so near edges the answers part a little.
  static constexpr float kTolerance = 0.03f;

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
};

glm::quat Turn(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

struct PlacedPair {
  std::string name;
  Placed a;
  Placed b;
};

const PlacedPair kPlacedPairs[] = {
    {"SpheresApart",
     {Kind::Sphere, {0, 0, 0}, {0.5f, 0, 0}},
     {Kind::Sphere, {1.5f, 0, 0}, {0.5f, 0, 0}}},
    {"SpheresOverlapping",
     {Kind::Sphere, {0, 0, 0}, {0.5f, 0, 0}},
     {Kind::Sphere, {0.3f, 0.4f, 0.2f}, {0.6f, 0, 0}}},
    {"SphereBesideCapsule",
     {Kind::Sphere, {0.9f, 0.3f, 0}, {0.3f, 0, 0}},
     {Kind::Capsule, {0, 0, 0}, {0.5f, 1.0f, 0}}},
    {"SphereOverCapsuleCap",
     {Kind::Sphere, {0.2f, 1.8f, 0.1f}, {0.3f, 0, 0}},
     {Kind::Capsule, {0, 0, 0}, {0.5f, 1.0f, 0}}},
    {"CrossedCapsules",
     {Kind::Capsule, {0, 0, 0}, {0.4f, 1.0f, 0}},
     {Kind::Capsule, {0.7f, 0, 0.4f}, {0.4f, 1.0f, 0}, Turn(90, {1, 0, 0})}},
    {"CapsulesSideBySide",
     {Kind::Capsule, {0, 1.05f, 0}, {0.45f, 0.55f, 0}},
     {Kind::Capsule, {0.85f, 1.05f, 0.1f}, {0.45f, 0.55f, 0}}},
    {"CapsulesEndToEnd",
     {Kind::Capsule, {0, 0, 0}, {0.3f, 0.5f, 0}, Turn(90, {0, 0, 1})},
     {Kind::Capsule, {1.7f, 0.1f, 0}, {0.3f, 0.5f, 0}, Turn(80, {0, 0, 1})}},
    {"SphereOverBoxFace",
     {Kind::Sphere, {0.3f, 1.2f, -0.2f}, {0.5f, 0, 0}},
     {Kind::Box, {0, 0, 0}, {1.0f, 0.5f, 1.0f}}},
    {"SphereSinkingIntoBox",
     {Kind::Sphere, {0.3f, 0.8f, -0.2f}, {0.5f, 0, 0}},
     {Kind::Box, {0, 0, 0}, {1.0f, 0.5f, 1.0f}}},
    {"SphereCentreInsideBox",
     {Kind::Sphere, {0.9f, 0.1f, 0}, {0.3f, 0, 0}},
     {Kind::Box, {0, 0, 0}, {1.0f, 0.5f, 1.0f}}},
    {"SphereByTurnedBoxCorner",
     {Kind::Sphere, {1.4f, 1.3f, 1.2f}, {0.4f, 0, 0}},
     {Kind::Box, {0, 0, 0}, {1.0f, 0.8f, 0.6f}, Turn(30, {0, 1, 0})}},
    {"CapsuleStandingOnBox",
     {Kind::Capsule, {0.2f, 1.53f, 0}, {0.45f, 0.55f, 0}},
     {Kind::Box, {0, 0, 0}, {2.0f, 0.5f, 2.0f}}},
    {"CapsuleLyingIntoBox",
     {Kind::Capsule, {0, 0.8f, 0.3f}, {0.4f, 1.0f, 0}, Turn(90, {0, 0, 1})},
     {Kind::Box, {0, 0, 0}, {2.0f, 0.5f, 2.0f}}},
    {"CapsuleSlantedPastBoxEdge",
     {Kind::Capsule, {1.6f, 1.2f, 0.2f}, {0.3f, 0.8f, 0}, Turn(40, {1, 0, 1})},
     {Kind::Box, {0, 0, 0}, {1.0f, 0.5f, 1.0f}}},
    {"CapsuleThroughTurnedBox",
     {Kind::Capsule, {0.3f, 0.2f, 0}, {0.2f, 1.5f, 0}, Turn(20, {1, 0, 0})},
     {Kind::Box, {0, 0, 0}, {1.0f, 0.5f, 0.7f}, Turn(35, {0, 1, 1})}},
    {"BoxAgainstCapsule",
     {Kind::Box, {0, 0, 0}, {1.0f, 0.5f, 1.0f}, Turn(15, {0, 0, 1})},
     {Kind::Capsule, {0.4f, 1.3f, 0.1f}, {0.3f, 0.6f, 0}, Turn(70, {1, 0, 0})}},
};

class PlacedPairTest : public PrimitiveContactTest,
                       public ::testing::WithParamInterface<PlacedPair> {};

TEST_P(PlacedPairTest, AgreesWithBullet) {
  const PlacedPair& pair = GetParam();
  const std::optional<ContactPoint> ours =
      PrimitiveContact::Between(ToPrimitive(pair.a), ToPrimitive(pair.b));
  const std::optional<ContactPoint> bullet = BulletAnswer(pair.a, pair.b);
  ASSERT_TRUE(ours.has_value());
  ASSERT_TRUE(bullet.has_value());
  EXPECT_EQ(ours->separation < 0.0f, bullet->separation < 0.0f);
  EXPECT_NEAR(ours->separation, bullet->separation, kTolerance);
  EXPECT_GT(glm::dot(ours->normal, bullet->normal), 0.98f);
  EXPECT_NEAR(glm::length(ours->normal), 1.0f, 1e-4f);
  ExpectPointOnSurfaces(pair.a, pair.b, *ours);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PlacedPairTest, ::testing::ValuesIn(kPlacedPairs),
                         [](const auto& info) { return info.param.name; });

// Random placements of each pairing, kept away from the touching boundary.
class RandomPairTest : public PrimitiveContactTest,
                       public ::testing::WithParamInterface<std::pair<Kind, Kind>> {
 protected:
  Placed Random(Kind kind) {
    std::uniform_real_distribution<float> spot(-1.5f, 1.5f);
    std::uniform_real_distribution<float> size(0.1f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    const glm::vec3 axis(spot(random_), spot(random_), spot(random_));
    const glm::quat turn =
        glm::length(axis) > 0.1f ? Turn(angle(random_), axis) : glm::quat(1, 0, 0, 0);
    return Placed{kind,
                  {spot(random_), spot(random_), spot(random_)},
                  {size(random_), size(random_), size(random_)},
                  turn};
  }

  std::mt19937 random_{7};
};

TEST_P(RandomPairTest, AgreesWithBullet) {
  const auto [kindA, kindB] = GetParam();
  int overlapping = 0;
  int apart = 0;
  int surelyApart = 0;
  for (int i = 0; i < 400; ++i) {
    const Placed a = Random(kindA);
    const Placed b = Random(kindB);
    const std::optional<ContactPoint> bullet = BulletAnswer(a, b);
    const std::optional<ContactPoint> ours =
        PrimitiveContact::Between(ToPrimitive(a), ToPrimitive(b));
    ASSERT_TRUE(ours.has_value());
    // The shortcuts must agree with the full answer everywhere, boundary included.
    EXPECT_EQ(PrimitiveContact::Overlap(ToPrimitive(a), ToPrimitive(b)), ours->separation < 0.0f);
    for (const float reach : {0.0f, 0.01f, 0.3f}) {
      if (PrimitiveContact::SurelyApart(ToPrimitive(a), ToPrimitive(b), reach)) {
        EXPECT_GT(ours->separation, reach);
        ++surelyApart;
      }
    }
    if (!bullet || std::abs(bullet->separation) < 2.0f * kTolerance) {
      continue;
    }
    SCOPED_TRACE(i);
    EXPECT_EQ(ours->separation < 0.0f, bullet->separation < 0.0f);
    EXPECT_NEAR(ours->separation, bullet->separation, kTolerance);
    if (bullet->separation > 0.0f) {
      // Apart, the closest points are where both agree the gap is.
      EXPECT_GT(glm::dot(ours->normal, bullet->normal), 0.9f);
    }
    ExpectPointOnSurfaces(a, b, *ours);
    ++(bullet->separation < 0.0f ? overlapping : apart);
  }
  // The placements must try both sides of the boundary in earnest.
  EXPECT_GT(overlapping, 25);
  EXPECT_GT(apart, 25);
  EXPECT_GT(surelyApart, 25);
}

std::string PairName(const ::testing::TestParamInfo<std::pair<Kind, Kind>>& info) {
  const char* const names[] = {"Sphere", "Capsule", "Box"};
  return std::string(names[static_cast<int>(info.param.first)]) +
         names[static_cast<int>(info.param.second)];
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RandomPairTest,
    ::testing::Values(std::pair{Kind::Sphere, Kind::Sphere}, std::pair{Kind::Sphere, Kind::Capsule},
                      std::pair{Kind::Capsule, Kind::Sphere},
                      std::pair{Kind::Capsule, Kind::Capsule}, std::pair{Kind::Sphere, Kind::Box},
                      std::pair{Kind::Box, Kind::Sphere}, std::pair{Kind::Capsule, Kind::Box},
                      std::pair{Kind::Box, Kind::Capsule}),
    PairName);

TEST(PrimitiveContactBoxes, TwoBoxesAreLeftToBullet) {
  const PrimitiveShape box = PrimitiveShape::Box(glm::vec3(0.0f), glm::mat3(1.0f), glm::vec3(1.0f));
  EXPECT_FALSE(PrimitiveContact::Between(box, box).has_value());
}

}  // namespace
}  // namespace bonk
