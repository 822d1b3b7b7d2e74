/*
 * Checks an axis-aligned box stored as a centre and half-sizes: building it from corners, growing
 * it, testing points and other boxes against it, and carrying it through a matrix. Surfaces count
 * as part of the box throughout, so touching is enough for a hit. Transforming gives the
 * axis-aligned box around the moved one, which can be larger than the original. That result is
 * checked twice, against values worked out by hand and against a box grown around the eight moved
 * corners.
 */
#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "MathExpect.h"
#include "platform/math/Bounds.h"
#include "platform/math/Rotation.h"

namespace bonk {
namespace {

using test::VecNear;

TEST(Bounds, CornersAndSizeFollowCentreAndExtents) {
  // On x, the centre is (-1 + 3) / 2 = 1 and the extent is half the width of 4, which is 2. Size
  // is therefore twice the extents.
  const Bounds box = Bounds::FromMinMax({-1, 0, 2}, {3, 4, 4});
  EXPECT_TRUE(VecNear(box.center, glm::vec3(1, 2, 3)));
  EXPECT_TRUE(VecNear(box.extents, glm::vec3(2, 2, 1)));
  EXPECT_TRUE(VecNear(box.Min(), glm::vec3(-1, 0, 2)));
  EXPECT_TRUE(VecNear(box.Max(), glm::vec3(3, 4, 4)));
  EXPECT_TRUE(VecNear(box.Size(), glm::vec3(4, 4, 2)));
}

TEST(Bounds, EncapsulateGrowsOnlyAsFarAsNeeded) {
  Bounds box{{0, 0, 0}, {1, 1, 1}};
  box.Encapsulate(glm::vec3(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(VecNear(box.Min(), glm::vec3(-1)));
  EXPECT_TRUE(VecNear(box.Max(), glm::vec3(1)));

  // Only the sides the point lies beyond may move: here the maximum x goes to 3 and the minimum y
  // to -2, while z stays as it was.
  box.Encapsulate(glm::vec3(3, -2, 0));
  EXPECT_TRUE(VecNear(box.Min(), glm::vec3(-1, -2, -1)));
  EXPECT_TRUE(VecNear(box.Max(), glm::vec3(3, 1, 1)));

  // The added box spans 9 to 11 on z, so the gap between the two boxes is swallowed and the
  // maximum z becomes 11.
  box.Encapsulate(Bounds{{0, 0, 10}, {1, 1, 1}});
  EXPECT_TRUE(VecNear(box.Min(), glm::vec3(-1, -2, -1)));
  EXPECT_TRUE(VecNear(box.Max(), glm::vec3(3, 1, 11)));
}

struct PointCase {
  glm::vec3 point;
  bool inside;
};

TEST(Bounds, ContainsCountsTheSurface) {
  // The box spans 0 to 2, -1 to 3 and -2 to 4. The inside points are its centre and two opposite
  // corners, and each outside point leaves the box on a single axis.
  const Bounds box{{1, 1, 1}, {1, 2, 3}};
  const PointCase cases[] = {
      {{1, 1, 1}, true},      {{2, 3, 4}, true},     {{0, -1, -2}, true},
      {{2.01f, 1, 1}, false}, {{1, 3.5f, 1}, false}, {{1, 1, -2.5f}, false},
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(box.Contains(c.point), c.inside) << test::Describe(c.point);
  }
}

TEST(Bounds, IntersectsWhenOverlappingOrTouching) {
  // Two boxes of extent 1 meet while their centres are at most 2 apart on each axis: 1.5 overlaps,
  // 2 just touches, and 2.1 misses.
  const Bounds box{{0, 0, 0}, {1, 1, 1}};
  EXPECT_TRUE(box.Intersects(Bounds{{1.5f, 0, 0}, {1, 1, 1}}));
  EXPECT_TRUE(box.Intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));
  EXPECT_FALSE(box.Intersects(Bounds{{2.1f, 0, 0}, {1, 1, 1}}));
  EXPECT_FALSE(box.Intersects(Bounds{{0, 0, -3}, {1, 1, 1}}));
}

TEST(Bounds, TransformHoldsTheMovedTurnedAndScaledBox) {
  const Bounds local{{1, 0, 0}, {2, 1, 0.5f}};

  // Yaw 90 takes local +X to world -Z and local +Z to world +X.
  const glm::mat4 turned = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)) *
                           glm::mat4_cast(Euler(0, 90, 0)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
  const Bounds world = TransformBounds(turned, local);
  // The centre (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and then moved by 10 on x.
  // The extents double to (4, 2, 1), and the turn swaps x and z.
  EXPECT_TRUE(VecNear(world.center, glm::vec3(10, 0, -2)));
  EXPECT_TRUE(VecNear(world.extents, glm::vec3(1, 2, 4)));

  // A 45 degree turn of a unit cube widens it to the cube's diagonal across.
  const Bounds cube =
      TransformBounds(glm::mat4_cast(Euler(0, 45, 0)), Bounds{{0, 0, 0}, {1, 1, 1}});
  EXPECT_TRUE(VecNear(cube.extents, glm::vec3(1.4142136f, 1, 1.4142136f)));
}

TEST(Bounds, TransformMatchesTheBoxAroundTheMovedCorners) {
  const Bounds local{{0.5f, -1, 2}, {1, 2, 3}};
  const glm::mat4 transform = glm::translate(glm::mat4(1.0f), glm::vec3(-4, 2, 7)) *
                              glm::mat4_cast(Euler(30, 60, -15)) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(1, 2, 0.5f));
  // Starts as a zero-size box on one moved corner. Starting at the origin instead would wrongly
  // keep the origin inside the result.
  Bounds corners{glm::vec3(transform * glm::vec4(local.Min(), 1.0f)), glm::vec3(0.0f)};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the side on x, y and z, so 0 to 7 visits each corner once. For
    // example, i = 5 gives (1, -1, 1).
    const glm::vec3 sign(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    corners.Encapsulate(glm::vec3(transform * glm::vec4(local.center + sign * local.extents, 1)));
  }
  const Bounds world = TransformBounds(transform, local);
  EXPECT_TRUE(VecNear(world.Min(), corners.Min()));
  EXPECT_TRUE(VecNear(world.Max(), corners.Max()));
}

}  // namespace
}  // namespace bonk
