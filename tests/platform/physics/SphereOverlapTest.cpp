// A sphere's overlap with a round shape takes a shorter way than two general segments: it must
// give the same answer from either side, just inside and just outside the touching distance,
// beside the capsule's middle and past either end.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "platform/physics/PrimitiveContact.h"

namespace bonk {
namespace {

// A capsule along y from 0 to 2, radius 0.5.
const PrimitiveShape kCapsule =
    PrimitiveShape::Capsule({0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 0.5f);
constexpr float kSphereRadius = 0.25f;
constexpr float kTouching = 0.5f + kSphereRadius;
constexpr float kHair = 1e-3f;

struct Case {
  const char* where;
  // From the capsule's nearest segment point towards the sphere's centre (unit length).
  glm::vec3 onSegment;
  glm::vec3 direction;
};

const Case kCases[] = {
    {"beside the middle", {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    {"beside the middle, aslant", {0.0f, 1.5f, 0.0f}, {0.6f, 0.0f, -0.8f}},
    {"past the bottom end", {0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {"past the top end, aslant", {0.0f, 2.0f, 0.0f}, {0.0f, 0.6f, 0.8f}},
};

TEST(SphereOverlap, AgreesFromEitherSideAtTheTouchingDistance) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.where);
    const PrimitiveShape inside =
        PrimitiveShape::Sphere(c.onSegment + c.direction * (kTouching - kHair), kSphereRadius);
    const PrimitiveShape outside =
        PrimitiveShape::Sphere(c.onSegment + c.direction * (kTouching + kHair), kSphereRadius);
    EXPECT_TRUE(PrimitiveContact::Overlap(inside, kCapsule));
    EXPECT_TRUE(PrimitiveContact::Overlap(kCapsule, inside));
    EXPECT_FALSE(PrimitiveContact::Overlap(outside, kCapsule));
    EXPECT_FALSE(PrimitiveContact::Overlap(kCapsule, outside));
  }
}

TEST(SphereOverlap, TwoSpheresAndASphereInsideTheSegment) {
  const PrimitiveShape sphere = PrimitiveShape::Sphere({0.0f, 0.0f, 0.0f}, 0.5f);
  const PrimitiveShape near = PrimitiveShape::Sphere({0.0f, 0.0f, 0.75f - kHair}, kSphereRadius);
  const PrimitiveShape far = PrimitiveShape::Sphere({0.0f, 0.0f, 0.75f + kHair}, kSphereRadius);
  const PrimitiveShape onAxis = PrimitiveShape::Sphere({0.0f, 1.0f, 0.0f}, kSphereRadius);
  EXPECT_TRUE(PrimitiveContact::Overlap(sphere, near));
  EXPECT_TRUE(PrimitiveContact::Overlap(near, sphere));
  EXPECT_FALSE(PrimitiveContact::Overlap(sphere, far));
  EXPECT_FALSE(PrimitiveContact::Overlap(far, sphere));
  EXPECT_TRUE(PrimitiveContact::Overlap(onAxis, kCapsule));
  EXPECT_TRUE(PrimitiveContact::Overlap(kCapsule, onAxis));
}

}  // namespace
}  // namespace bonk
