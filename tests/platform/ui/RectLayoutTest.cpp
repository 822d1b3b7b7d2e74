// Canvas scaling to the screen and where anchored rectangles land on it, nested and turned.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"

namespace bonk::test {
namespace {

// Checks rectangle layout from the canvas scale down to which panel is on top. Tests build
// canvases and RectTransforms in the fixture's world, read them back with ScreenRect in screen
// pixels, y pointing up, and compare them through ExpectRect to a thousandth of a pixel. Later
// tests overlap panels and ask HitTest and DrawList for the order. The expected numbers rest on a
// 1080 by 1920 screen unless a test calls Screen::SetSize, so a change to that size or to the
// canvas reference resolution shifts them.
void ExpectRect(const Rect& rect, glm::vec2 min, glm::vec2 size) {
  EXPECT_NEAR(rect.min.x, min.x, 1e-3f);
  EXPECT_NEAR(rect.min.y, min.y, 1e-3f);
  EXPECT_NEAR(rect.size.x, size.x, 1e-3f);
  EXPECT_NEAR(rect.size.y, size.y, 1e-3f);
}

// match picks the axis that decides the scale: 0 follows the width, 1 the height, and values
// between mix the two. scale is the expected result, in screen pixels per canvas unit.
struct ScaleCase {
  int width;
  int height;
  float match;
  float scale;
};

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorAndCanvasSizeFollowTheScreen) {
  const ScaleCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  Canvas& canvas = MakeCanvas();
  canvas.matchWidthOrHeight = c.match;

  // Against a reference of 1080 by 1920, a 1080 by 2400 screen gives 1080 / 1080 = 1 by width and
  // 2400 / 1920 = 1.25 by height. A match of 0.5 gives sqrt(1 * 1.25) = 1.118034.
  EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
  // The canvas always covers the screen exactly.
  ExpectRect(canvas.CanvasRect(), {0, 0}, glm::vec2(c.width, c.height) / c.scale);
  // CanvasRect is in canvas units, so at scale 1.25 a 1080 by 2400 screen is 864 by 1920.
  // ScreenRect is in pixels, so the stretched child must read 1080 by 2400 whatever the scale.
  GameObject& full = world.CreateObject("Full", &canvas.transform());
  full.AddComponent<RectTransform>().Stretch();
  ExpectRect(full.GetComponent<RectTransform>()->ScreenRect(), {0, 0},
             glm::vec2(c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1080, 1920, 0.0f, 1.0f},
                                           ScaleCase{540, 960, 0.0f, 0.5f},
                                           ScaleCase{540, 960, 1.0f, 0.5f},
                                           ScaleCase{1080, 2400, 0.0f, 1.0f},
                                           ScaleCase{1080, 2400, 1.0f, 1.25f},
                                           // Halfway on a log scale: the geometric mean.
                                           ScaleCase{1080, 2400, 0.5f, 1.118034f}));

class RectTest : public UiFixture {
 protected:
  // The UiFixture base is built before this initializer runs, so its world is ready when the
  // canvas is made and bound to the reference member.
  RectTest() : canvas(MakeCanvas()) {}

  // Sets all five layout values outright, so that no expected number depends on a RectTransform
  // default. The object belongs to the world, and the returned reference is good while that object
  // exists.
  RectTransform& Child(Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 position, glm::vec2 sizeDelta) {
    RectTransform& rect = world.CreateObject("Element", &parent).AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = sizeDelta;
    return rect;
  }

  Canvas& canvas;
};

TEST_F(RectTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  // The last two fields are the expected result. The size is the anchor span times the parent size
  // plus sizeDelta, and min is the anchor point plus position minus pivot times size. For the 40
  // margin, the width is 1080 - 80 = 1000 and min.x is 540 - 0.5 * 1000 = 40. For the top-right
  // corner, min.x is 1080 - 10 - 100 = 970.
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 min, size;
  };
  const Case cases[] = {
      {"stretch, no offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
      {"stretch with a 40 margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-80, -80},
       {40, 40},
       {1000, 1840}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {100, 50}},
      {"top-right corner, pivot there",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       {970, 1850},
       {100, 50}},
      {"centre, pivot in the middle",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {440, 910},
       {200, 100}},
      {"centre, pivot at the bottom",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0},
       {0, 0},
       {200, 100},
       {440, 960},
       {200, 100}},
      {"top bar stretched across",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 150},
       {0, 1770},
       {1080, 150}},
  };
  // The rectangles pile up under one canvas without disturbing each other, because a rectangle is
  // placed from its parent and not from its siblings.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RectTransform& rect =
        Child(canvas.transform(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    ExpectRect(rect.ScreenRect(), c.min, c.size);
  }
}

TEST_F(RectTest, NestedRectanglesStackUpAndScaleWithTheCanvas) {
  RectTransform& panel = Child(canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 200}, {600, 400});
  // Stretched with a sizeDelta of -20, inner keeps 10 units clear on each side of the panel: 100 +
  // 10 = 110 and 600 - 20 = 580.
  RectTransform& inner = Child(panel.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  // The top right corner of inner is at (690, 590), so a 50 unit icon with its pivot there starts
  // at (640, 540).
  RectTransform& icon = Child(inner.transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  ExpectRect(inner.ScreenRect(), {110, 210}, {580, 380});
  ExpectRect(icon.ScreenRect(), {640, 540}, {50, 50});

  // On a half-size screen the same layout shows at half the size.
  Screen::SetSize(540, 960);
  ExpectRect(icon.ScreenRect(), {320, 270}, {25, 25});
  // The layout values are untouched; the smaller screen changes just the scale, so one canvas unit
  // now covers half a pixel.
  EXPECT_NEAR(icon.Frame().Scale(), 0.5f, 1e-5f);
}

TEST_F(RectTest, ObjectsWithoutARectangleFillTheirParent) {
  RectTransform& panel = Child(canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
  // Group has no RectTransform. The child must look through it to the panel, taking its width of
  // 300 and its corner at (100, 100) from there.
  GameObject& group = world.CreateObject("Group", &panel.transform());
  RectTransform& child = Child(group.transform(), {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 30});
  ExpectRect(child.ScreenRect(), {100, 100}, {300, 30});
}

TEST_F(RectTest, ATurnAndScaleApplyAboutThePivotAndReachChildren) {
  RectTransform& arrow =
      Child(canvas.transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {100, 20});
  arrow.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  // A quarter turn stands the bar up around its centre.
  ExpectRect(arrow.ScreenRect(), {490, 450}, {20, 100});
  // The turned bar reaches 50 up from its centre and 10 sideways. A point 40 above is therefore
  // inside and one 40 to the right is outside, the reverse of the unturned bar.
  EXPECT_TRUE(arrow.ContainsScreenPoint({500, 540}));
  EXPECT_FALSE(arrow.ContainsScreenPoint({540, 500}));

  RectTransform& zoomed = Child(canvas.transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  // With the pivot in the lower left corner, doubling makes the square cover 0 to 200. The tip
  // spans 90 to 100 in the parent's own units, which shows as 180 to 200.
  zoomed.transform().SetLocalScale({2, 2, 1});
  RectTransform& tip = Child(zoomed.transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  ExpectRect(tip.ScreenRect(), {180, 180}, {20, 20});
}

TEST_F(RectTest, AZeroScaleShowsNowhereAndHitsNothing) {
  RectTransform& flat = Child(canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  flat.transform().SetLocalScale({0, 1, 1});
  // The point lies on the line that the rectangle has collapsed to, yet nothing may be hit there.
  // A zero scale has no inverse, so ScreenToLocal reports failure through its result and local is
  // not read.
  EXPECT_FALSE(flat.ContainsScreenPoint({540, 960}));
  glm::vec2 local;
  EXPECT_FALSE(flat.ScreenToLocal({540, 960}, local));
}

TEST_F(RectTest, SiblingIndexSetsDrawAndHitOrder) {
  Image& first = MakePanel("First", canvas, {0, 0}, {200, 200});
  Image& second = MakePanel("Second", canvas, {0, 0}, {200, 200});
  // Both panels cover the same square, so the later sibling is on top.
  EXPECT_EQ(Ui().HitTest({100, 100}), &second);
  first.Rect()->SetAsLastSibling();
  EXPECT_EQ(Ui().HitTest({100, 100}), &first);
  // The draw list runs from back to front, so its last item is the one HitTest finds first.
  const std::vector<UiDrawItem> items = Ui().DrawList();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].graphic, &second);
  EXPECT_EQ(items[1].graphic, &first);
}

TEST_F(RectTest, CanvasesDrawBySortingOrderThenHierarchy) {
  Canvas& popup = MakeCanvas("Popup");
  Image& low = MakePanel("Low", canvas, {0, 0}, {200, 200});
  Image& high = MakePanel("High", popup, {0, 0}, {200, 200});
  EXPECT_EQ(Ui().HitTest({50, 50}), &high);
  // With equal sorting orders the later canvas won; a higher order now beats the hierarchy.
  canvas.sortingOrder = 1;
  EXPECT_EQ(Ui().HitTest({50, 50}), &low);
  // An inactive canvas drops out of hit testing and out of the Canvases list, which leaves Popup
  // alone there.
  canvas.gameObject().SetActive(false);
  EXPECT_EQ(Ui().HitTest({50, 50}), &high);
  EXPECT_EQ(Ui().Canvases().size(), 1u);
}

// Canvases sharing a sorting order keep their hierarchy order among the others, whichever
// orders are shared and whichever change.
TEST_F(RectTest, CanvasesSharingASortingOrderAmongOthersKeepTheHierarchyOrder) {
  // Made after Popup but before it in the hierarchy.
  Canvas& popup = MakeCanvas("Popup");
  // Being a child of canvas puts Nested ahead of Popup, so the hierarchy order is Canvas, Nested,
  // Popup, Back although Popup was made earlier.
  Canvas& nested = world.CreateObject("Nested", &canvas.transform()).AddComponent<Canvas>();
  Canvas& back = MakeCanvas("Back");
  back.sortingOrder = 7;
  const Image& inCanvas = MakePanel("InCanvas", canvas, {0, 0}, {200, 200});
  const Image& inNested = MakePanel("InNested", nested, {0, 0}, {200, 200});
  const Image& inPopup = MakePanel("InPopup", popup, {0, 0}, {200, 200});
  const Image& inBack = MakePanel("InBack", back, {0, 0}, {200, 200});
  EXPECT_EQ(Ui().HitTest({50, 50}), &inBack);
  // Back drops from the front to behind the rest. Canvas, Nested and Popup still share order 0,
  // and the last of them in the hierarchy is on top.
  back.sortingOrder = -7;
  EXPECT_EQ(Ui().HitTest({50, 50}), &inPopup) << "the last root of order 0";
  popup.sortingOrder = -1;
  EXPECT_EQ(Ui().HitTest({50, 50}), &inNested) << "a nested canvas comes after its parent's";
  // A nested canvas sorts by its own order, so Nested can go behind the parent canvas it belongs
  // to.
  nested.sortingOrder = -1;
  EXPECT_EQ(Ui().HitTest({50, 50}), &inCanvas);
  canvas.sortingOrder = -1;
  EXPECT_EQ(Ui().HitTest({50, 50}), &inPopup) << "Popup comes after Canvas and Nested";
  back.sortingOrder = -1;
  EXPECT_EQ(Ui().HitTest({50, 50}), &inBack) << "Back is the last root of all";
}

TEST_F(RectTest, ABadReferenceResolutionFallsBackToOnePixelPerUnit) {
  Canvas& broken = MakeCanvas("Broken");
  // A reference width of 0 would mean dividing by zero, so the scale falls back to 1.
  broken.referenceResolution = {0, 1920};
  EXPECT_FLOAT_EQ(broken.ScaleFactor(), 1.0f);
  // With this reference both axes give 2 (1080 / 540 and 1920 / 960), so a match that is not a
  // number must still come out as 2 and not spread into the scale.
  broken.matchWidthOrHeight = std::nanf("");
  broken.referenceResolution = {540, 960};
  EXPECT_FLOAT_EQ(broken.ScaleFactor(), 2.0f);
}

}  // namespace
}  // namespace bonk::test
