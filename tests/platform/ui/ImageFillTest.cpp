// Fill shapes: how much of an image a bar, a countdown ring or a star row shows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageFill.h"

namespace bonk::test {
namespace {

// Checks the polygons that ImageFill cuts from the unit square for bars and radial sweeps, and the
// clamping of an Image's fill amount. Since the square has area 1, the area of a shape can be
// compared directly with the amount asked for. Area uses the shoelace sum, joining the last point
// to the first; the absolute value makes it work for both winding directions, and an empty polygon
// gives 0.
float Area(const std::vector<glm::vec2>& polygon) {
  float twice = 0.0f;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i];
    const glm::vec2 b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

// The small tolerance allows for rounding in computed edge points. An empty polygon passes, so
// this check needs the area check beside it.
bool InsideUnitSquare(const std::vector<glm::vec2>& polygon) {
  for (const glm::vec2& p : polygon) {
    if (p.x < -1e-5f || p.y < -1e-5f || p.x > 1 + 1e-5f || p.y > 1 + 1e-5f) {
      return false;
    }
  }
  return true;
}

TEST(ImageFillTest, BarsGrowFromTheirOrigin) {
  EXPECT_EQ((ImageFill{FillMethod::Horizontal, 0}.Shape(0.6f)),
            (std::vector<glm::vec2>{{0, 0}, {0.6f, 0}, {0.6f, 1}, {0, 1}}));
  // Filling from the right puts the left edge at 1 - 0.25 = 0.75.
  const std::vector<glm::vec2> fromRight = ImageFill{FillMethod::Horizontal, 1}.Shape(0.25f);
  EXPECT_FLOAT_EQ(fromRight[0].x, 0.75f);
  EXPECT_FLOAT_EQ(Area(fromRight), 0.25f);
  const std::vector<glm::vec2> fromTop = ImageFill{FillMethod::Vertical, 1}.Shape(0.3f);
  EXPECT_FLOAT_EQ(fromTop[0].y, 0.7f);
  EXPECT_NEAR(Area(fromTop), 0.3f, 1e-6f);
}

TEST(ImageFillTest, ARadialFillSweepsRoundTheCentre) {
  // At eighths of a turn the swept part of the square is exactly that share of it.
  for (const float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f}) {
    for (const bool clockwise : {true, false}) {
      for (int origin = 0; origin < 4; ++origin) {
        const std::vector<glm::vec2> shape =
            ImageFill{FillMethod::Radial360, origin, clockwise}.Shape(amount);
        // The lines to the corners and edge middles cut the square into eight triangles of area
        // 0.5 * 0.5 / 2 = 0.125. At amounts between eighths, area and angle no longer agree.
        EXPECT_NEAR(Area(shape), amount, 1e-5f)
            << amount << " origin " << origin << " clockwise " << clockwise;
        EXPECT_TRUE(InsideUnitSquare(shape));
        EXPECT_EQ(shape.front(), glm::vec2(0.5f));
      }
    }
  }
  // A quarter clockwise from the bottom is the lower-left quarter.
  const std::vector<glm::vec2> quarter = ImageFill{FillMethod::Radial360, 0, true}.Shape(0.25f);
  // The corner has to be a point of its own: joining the two edge middles directly would leave a
  // triangle of area 0.125 instead of 0.25.
  ASSERT_EQ(quarter.size(), 4u);
  EXPECT_NEAR(quarter[2].x, 0.0f, 1e-6f);
  EXPECT_NEAR(quarter[2].y, 0.0f, 1e-6f);
  EXPECT_NEAR(quarter[3].x, 0.0f, 1e-6f);
  EXPECT_NEAR(quarter[3].y, 0.5f, 1e-6f);
}

TEST(ImageFillTest, EmptyFullAndOutOfRangeAmounts) {
  const ImageFill ring{FillMethod::Radial360, 2, true};
  EXPECT_TRUE(ring.Shape(0.0f).empty());
  EXPECT_TRUE(ring.Shape(-1.0f).empty());
  // NaN fails every ordered comparison, so a simple check for amounts at or below zero would let
  // it through.
  EXPECT_TRUE(ring.Shape(std::nanf("")).empty());
  EXPECT_FLOAT_EQ(Area(ring.Shape(1.0f)), 1.0f);
  EXPECT_FLOAT_EQ(Area(ring.Shape(7.0f)), 1.0f);

  Image image;
  image.SetFillAmount(std::nanf(""));
  EXPECT_EQ(image.FillAmount(), 0.0f);
  image.SetFillAmount(1.4f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(0.25f);
  EXPECT_EQ(image.FillAmount(), 0.25f);
}

}  // namespace
}  // namespace bonk::test
