#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "MathExpect.h"
#include "platform/math/Frustum.h"
#include "platform/math/Projection.h"
#include "platform/math/Rotation.h"

namespace bonk {
namespace {

using test::VecNear;

constexpr float kFov = 60.0f;
constexpr float kAspect = 9.0f / 16.0f;
constexpr float kNear = 0.3f;
constexpr float kFar = 100.0f;

// A portrait camera placed off the origin and turned, so that world and view axes differ.
class FrustumTest : public ::testing::Test {
 protected:
  const glm::vec3 position{5, 8, -3};
  const glm::quat rotation = Euler(20, 135, 0);
  const glm::mat4 viewProjection =
      PerspectiveMatrix(kFov, kAspect, kNear, kFar) * ViewMatrix(position, rotation);
  const FrustumPlanes planes = ExtractFrustumPlanes(viewProjection);

  // A point given in the camera's own frame: +X right, +Y up, +Z ahead.
  glm::vec3 World(const glm::vec3& local) const { return position + rotation * local; }

  glm::vec3 Ndc(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
  }
};

TEST_F(FrustumTest, ProjectionKeepsRightRightAndUpUp) {
  EXPECT_GT(Ndc(World({1, 0, 10})).x, 0.0f);
  EXPECT_GT(Ndc(World({0, 1, 10})).y, 0.0f);
  const glm::vec3 centre = Ndc(World({0, 0, 10}));
  EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
  EXPECT_NEAR(Ndc(World({0, 0, kNear})).z, -1.0f, 1e-4f);
  EXPECT_NEAR(Ndc(World({0, 0, kFar})).z, 1.0f, 1e-3f);
  // The top edge of the view is half the field of view above the axis.
  const float top = 10.0f * std::tan(glm::radians(kFov / 2.0f));
  EXPECT_NEAR(Ndc(World({0, top, 10})).y, 1.0f, 1e-4f);
  EXPECT_NEAR(Ndc(World({top * kAspect, 0, 10})).x, 1.0f, 1e-4f);
}

TEST_F(FrustumTest, PlanesFaceInwardInTheDocumentedOrder) {
  const glm::vec3 right = Right(rotation);
  const glm::vec3 up = Up(rotation);
  const glm::vec3 forward = Forward(rotation);
  const glm::vec3 expectedFacing[] = {right, -right, up, -up, forward, -forward};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(glm::length(planes[i].normal), 1.0f, 1e-4f) << "plane " << i;
    EXPECT_GT(glm::dot(planes[i].normal, expectedFacing[i]), 0.4f) << "plane " << i;
    EXPECT_GT(planes[i].DistanceToPoint(World({0, 0, 10})), 0.0f) << "plane " << i;
  }
  // The near plane lies kNear ahead of the camera, the far plane kFar ahead.
  EXPECT_TRUE(VecNear(planes[4].normal, forward));
  EXPECT_NEAR(planes[4].DistanceToPoint(position), -kNear, 1e-3f);
  EXPECT_NEAR(planes[5].DistanceToPoint(position), kFar, 1e-2f);
}

struct BoxCase {
  const char* what;
  glm::vec3 localCenter;
  glm::vec3 extents;
  bool visible;
};

TEST_F(FrustumTest, BoxesAgainstTheView) {
  const float halfHeightAt10 = 10.0f * std::tan(glm::radians(kFov / 2.0f));
  const float halfWidthAt10 = halfHeightAt10 * kAspect;
  const BoxCase cases[] = {
      {"in front", {0, 0, 10}, {1, 1, 1}, true},
      {"behind", {0, 0, -10}, {1, 1, 1}, false},
      {"far to the left", {-50, 0, 10}, {1, 1, 1}, false},
      {"far to the right", {50, 0, 10}, {1, 1, 1}, false},
      {"above", {0, 30, 10}, {1, 1, 1}, false},
      {"below", {0, -30, 10}, {1, 1, 1}, false},
      {"beyond the far plane", {0, 0, kFar + 5}, {1, 1, 1}, false},
      {"between camera and near plane", {0, 0, 0.1f}, {0.05f, 0.05f, 0.05f}, false},
      {"straddling the left edge", {-halfWidthAt10, 0, 10}, {0.5f, 0.5f, 0.5f}, true},
      {"just outside the left edge", {-halfWidthAt10 - 1.0f, 0, 10}, {0.5f, 0.5f, 0.5f}, false},
      {"straddling the top edge", {0, halfHeightAt10 + 0.4f, 10}, {0.5f, 0.5f, 0.5f}, true},
      {"straddling the near plane", {0, 0, kNear}, {0.1f, 0.1f, 0.1f}, true},
      {"straddling the far plane", {0, 0, kFar}, {2, 2, 2}, true},
      {"around the camera", {0, 0, 0}, {3, 3, 3}, true},
  };
  for (const BoxCase& c : cases) {
    // World boxes are axis-aligned, so build one that holds the camera-frame box.
    const Bounds box{World(c.localCenter), c.extents};
    EXPECT_EQ(TestPlanesAABB(planes, box), c.visible) << c.what;
  }
}

TEST(Frustum, AnUnturnedCameraAtTheOriginSeesAlongPlusZ) {
  const FrustumPlanes planes = ExtractFrustumPlanes(PerspectiveMatrix(60, 1, 1, 50) *
                                                    ViewMatrix(glm::vec3(0), kIdentityRotation));
  EXPECT_TRUE(TestPlanesAABB(planes, Bounds{{0, 0, 20}, {1, 1, 1}}));
  EXPECT_FALSE(TestPlanesAABB(planes, Bounds{{0, 0, -20}, {1, 1, 1}}));
  // A wall wider than the view, every corner of it outside, is still seen.
  EXPECT_TRUE(TestPlanesAABB(planes, Bounds{{0, 0, 20}, {100, 100, 0.1f}}));
}

}  // namespace
}  // namespace bonk
