// The camera visibility test on renderers' world boxes, and mesh extremes from a real mesh.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/math/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "util/Utility.h"

namespace bonk {
namespace {

// A renderer whose world box is set by the test.
class BoxRenderer : public Renderer {
 public:
  Bounds box;
  Bounds WorldBounds() const override { return box; }
  const Mesh* SharedMesh() const override { return nullptr; }
};

TEST(VisibilityTest, BoxesInsideOrAcrossTheFrustumAreVisible) {
  World world;
  Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
  BoxRenderer& renderer = world.CreateObject("Box").AddComponent<BoxRenderer>();
  struct Case {
    glm::vec3 center;
    glm::vec3 extents;
    bool visible;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, true},
      {{0.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f}, false},
      {{-100.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, false},
      // Portrait view: at 10 ahead it is 3.25 wide each side. A wide box off to the right is
      // seen while its left edge reaches in (x = 2), not once that edge is past it (x = 4).
      {{12.0f, 0.0f, 10.0f}, {10.0f, 1.0f, 1.0f}, true},
      {{14.0f, 0.0f, 10.0f}, {10.0f, 1.0f, 1.0f}, false},
      {{0.0f, 0.0f, 2000.0f}, {1.0f, 1.0f, 1.0f}, false},
      {{0.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f}, true},
  };
  for (const Case& c : cases) {
    renderer.box = Bounds{c.center, c.extents};
    EXPECT_EQ(Utility::IsVisibleFrom(renderer, camera), c.visible)
        << c.center.x << ", " << c.center.y << ", " << c.center.z;
  }

  // Turned around, the camera sees what was behind it.
  camera.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
  renderer.box = Bounds{{0.0f, 0.0f, -10.0f}, {1.0f, 1.0f, 1.0f}};
  EXPECT_TRUE(Utility::IsVisibleFrom(renderer, camera));
}

TEST(VisibilityTest, SidePointsOfAMeshComeFromItsPositions) {
  Mesh mesh;
  mesh.positions = {{-2.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 1.0f, -3.0f}};
  const MeshHeightWidth sides = Utility::CalculateAllSidePoints(mesh);
  EXPECT_EQ(sides.leftMost, glm::vec3(-2.0f, 0.0f, 1.0f));
  EXPECT_EQ(sides.rightMost, glm::vec3(4.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(sides.width, glm::length(glm::vec3(6.0f, 0.0f, -1.0f)));
  EXPECT_FLOAT_EQ(sides.length, glm::length(glm::vec3(2.0f, -1.0f, 4.0f)));
}

}  // namespace
}  // namespace bonk
