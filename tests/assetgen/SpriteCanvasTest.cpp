// The sprite painter: shapes cover the pixels they should, their edges are antialiased, and
// blending, cutting, outlining and edge bleeding keep the colours a tint expects.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "SpriteCanvas.h"
#include "SpriteShapes.h"

namespace bonk::assetgen {
namespace {

using namespace shape;

// Paints shapes onto small canvases and reads single pixels back, with positions chosen so that
// the expected coverage can be worked out by hand. A shape is a Distance, a function of a point
// that is negative inside, and Fill turns it into alpha. TotalAlpha adds that alpha up, which lets
// a painted area be compared with the one geometry gives.
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kBlue(0.0f, 0.0f, 1.0f, 1.0f);

// Edge pixels count by the fraction covered, so for one opaque shape on an empty canvas the sum
// approximates its area in pixels.
float TotalAlpha(const SpriteCanvas& canvas) {
  float sum = 0.0f;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      sum += canvas.At(x, y).a;
    }
  }
  return sum;
}

TEST(SpriteCanvasTest, AFilledCircleIsSolidInsideEmptyOutsideAndHalfCoveredOnItsEdge) {
  SpriteCanvas canvas(64, 64);
  // Centred on a pixel corner, so pixel centres on its row lie a whole number away from it.
  canvas.Fill(Circle({32.5f, 32.5f}, 20.0f), kRed);
  // A pixel is sampled at its centre, half a unit past its index. On this row pixel 51 is
  // therefore 19 from the circle's centre, 52 is exactly 20 and 53 is 21, which gives full, half
  // and no coverage at radius 20.
  EXPECT_FLOAT_EQ(canvas.At(32, 32).a, 1.0f);
  EXPECT_FLOAT_EQ(canvas.At(2, 2).a, 0.0f);
  EXPECT_FLOAT_EQ(canvas.At(51, 32).a, 1.0f) << "one pixel inside the edge";
  EXPECT_FLOAT_EQ(canvas.At(52, 32).a, 0.5f) << "its centre on the edge";
  EXPECT_FLOAT_EQ(canvas.At(53, 32).a, 0.0f) << "one pixel outside";
  EXPECT_FLOAT_EQ(canvas.At(12, 32).a, 0.5f);
  EXPECT_FLOAT_EQ(canvas.At(12, 32).r, 1.0f) << "a partly covered pixel keeps the paint's colour";
  const float area = glm::pi<float>() * 20.0f * 20.0f;
  EXPECT_NEAR(TotalAlpha(canvas), area, 0.005f * area);
}

struct ShapeCase {
  std::string name;
  Distance shape;
  float area;
  glm::vec2 inside;
  glm::vec2 outside;
};

TEST(SpriteCanvasTest, EveryShapeCoversItsAreaAndTheRightPoints) {
  const float r = 6.0f;
  // Areas come from geometry, and box sizes are half extents. The rounded box is 60 by 40 less
  // what its corners lose, (4 - pi) * 36 or about 31. Growing the 40 by 20 square by 4 adds 480
  // along its sides and four quarter circles, about 50, to its 800.
  const std::vector<ShapeCase> cases = {
      {"rounded box",
       RoundedBox({40, 30}, {30, 20}, r),
       60 * 40 - (4 - glm::pi<float>()) * r * r,
       {12, 12},
       {10, 10}},
      {"capsule",
       Capsule({20, 30}, {60, 30}, 8),
       40 * 16 + glm::pi<float>() * 64,
       {66, 30},
       {20, 39}},
      {"square polygon",
       Polygon({{10, 10}, {50, 10}, {50, 40}, {10, 40}}),
       40 * 30,
       {11, 39},
       {51, 20}},
      {"ring",
       Minus(Circle({40, 30}, 25), Circle({40, 30}, 15)),
       glm::pi<float>() * (625 - 225),
       {40, 8},
       {40, 30}},
      {"grown square",
       Grown(Polygon({{20, 20}, {60, 20}, {60, 40}, {20, 40}}), 4),
       40 * 20 + 2 * 4 * (40 + 20) + glm::pi<float>() * 16,
       {62, 30},
       {64, 16}},
      {"square turned a quarter",
       Turned(RoundedBox({40, 30}, {20, 4}, 0), {40, 30}, 90),
       40 * 8,
       {40, 12},
       {55, 30}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every shape above fits inside 80 by 60; one that ran over the border would lose area and
    // fail the sum.
    SpriteCanvas canvas(80, 60);
    canvas.Fill(c.shape, kBlue);
    EXPECT_NEAR(TotalAlpha(canvas), c.area, c.area * 0.01f);
    EXPECT_GT(canvas.At(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)).a, 0.9f);
    EXPECT_LT(canvas.At(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)).a, 0.1f);
  }
}

TEST(SpriteCanvasTest, AStarHasFivePointsAndAnEmptyNotchBetweenThem) {
  SpriteCanvas canvas(100, 100);
  canvas.Fill(Star({50, 50}, 40, 16), kRed);
  EXPECT_GT(canvas.At(50, 13).a, 0.9f) << "the top point";
  // About 34 from the centre, so within the outer radius of 40: a plain disc would cover this
  // pixel, and only the notch leaves it empty.
  EXPECT_LT(canvas.At(62, 18).a, 0.1f) << "beside the top point, towards the next one";
  EXPECT_GT(canvas.At(50, 50).a, 0.9f);
}

TEST(SpriteCanvasTest, PaintBlendsOverWhatIsThereWithoutDarkeningTransparentPixels) {
  SpriteCanvas canvas(4, 1);
  // Far inside at every point, so the paint covers the whole canvas with no edge.
  const Distance everywhere = [](glm::vec2) { return -10.0f; };
  // Spans x from 0 to 2, so pixel 0 is opaque blue and pixel 3 is still empty when the red goes
  // on. The box is taller than the canvas to keep its top and bottom edges out of the row.
  canvas.Fill(RoundedBox({1, 0.5f}, {1, 2}, 0), kBlue);
  canvas.Fill(everywhere, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
  const glm::vec4 mixed = canvas.At(0, 0);
  EXPECT_FLOAT_EQ(mixed.a, 1.0f);
  EXPECT_NEAR(mixed.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mixed.b, 0.5f, 1e-5f);
  const glm::vec4 alone = canvas.At(3, 0);
  EXPECT_FLOAT_EQ(alone.a, 0.5f);
  EXPECT_FLOAT_EQ(alone.r, 1.0f) << "straight alpha: the colour stays red, not dark red";
}

TEST(SpriteCanvasTest, EraseCutsAHoleAndShadowFadesAwayFromTheShape) {
  SpriteCanvas canvas(40, 40);
  canvas.Fill(Circle({20, 20}, 15), kRed);
  canvas.Erase(Circle({20, 20}, 5));
  EXPECT_FLOAT_EQ(canvas.At(20, 20).a, 0.0f);
  // About 10 from the centre, between the hole's radius of 5 and the circle's 15.
  EXPECT_FLOAT_EQ(canvas.At(20, 30).a, 1.0f);

  SpriteCanvas shadow(40, 40);
  shadow.Shadow(RoundedBox({20, 20}, {5, 5}, 0), 10.0f, glm::vec4(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(shadow.At(20, 20).a, 1.0f);
  // The box ends at x = 25, so these pixel centres lie 3.5 and 7.5 outside it, both within the
  // blur of 10, while pixel 37 is 12.5 away.
  EXPECT_GT(shadow.At(28, 20).a, shadow.At(32, 20).a);
  EXPECT_FLOAT_EQ(shadow.At(37, 20).a, 0.0f) << "more than the blur away";
}

TEST(SpriteCanvasTest, OutlineRingsThePictureAndStaysUnderIt) {
  SpriteCanvas canvas(40, 40);
  canvas.Fill(RoundedBox({20, 20}, {8, 8}, 0), kRed);
  canvas.Outline(4.0f, kBlue);
  // The outline is added after the fill, so red here shows that it went underneath.
  EXPECT_EQ(canvas.At(20, 20), kRed);
  // The box ends at x = 28 and the outline reaches 32; this pixel's centre is at 29.5.
  EXPECT_EQ(canvas.At(29, 20), kBlue) << "two pixels outside the box";
  EXPECT_FLOAT_EQ(canvas.At(34, 20).a, 0.0f) << "beyond the outline";
}

TEST(SpriteCanvasTest, TransparentPixelsTakeTheColourOfTheirPaintedNeighbours) {
  SpriteCanvas canvas(16, 4);
  canvas.Fill(RoundedBox({2, 2}, {2, 2}, 0), kRed);
  canvas.BleedEdges();
  // The box ends at x = 4, so this pixel was never painted. Bleeding may change its colour but not
  // its alpha, or the visible shape would grow.
  const glm::vec4 near = canvas.At(6, 1);
  EXPECT_FLOAT_EQ(near.a, 0.0f);
  EXPECT_EQ(glm::vec3(near), glm::vec3(1, 0, 0)) << "filtering next to red blends in red";
}

}  // namespace
}  // namespace bonk::assetgen
