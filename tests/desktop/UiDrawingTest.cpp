// The user interface as the window shows it: images in their rectangles with their colours,
// fills and sprites, and labels whose rich text is wrapped and aligned in their boxes.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <vector>

#include "OffscreenGl.h"
#include "common/TempDir.h"
#include "platform/core/World.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/LabelLayout.h"
#include "platform/window/UiOverlay.h"

namespace bonk::test {
namespace {

// Puts one canvas in a world whose renderer draws it through a UiOverlay. Tests add elements, set
// their fields, then take a Frame and look at its pixels.
class UiDrawingTest : public OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    // The skip returns only from the base SetUp, so without this check the world would be built
    // with no context.
    if (IsSkipped()) {
      return;
    }
    world_.emplace();
    renderer_ = &world_->GetSystem<GlRenderer>();
    renderer_->AddOverlay(std::make_unique<UiOverlay>(*world_));
    canvas_ = &world_->CreateObject("Canvas").AddComponent<Canvas>();
    // One canvas unit per pixel, so the tests can name pixels.
    canvas_->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas_->scaleFactor = 1.0f;
    background_ = ClearColorOf(*renderer_);
  }
  // The world goes first, so its renderer is gone while the GL context still exists.
  void TearDown() override {
    world_.reset();
    OffscreenGlTest::TearDown();
  }

  // With anchors and pivot at zero, the element's lower left corner sits at the given point,
  // counted from the canvas's own. The component comes back by reference so that a test can set
  // its fields before the frame is drawn.
  template <class G>
  G& Add(const std::string& name, glm::vec2 at, glm::vec2 size) {
    GameObject& object = world_->CreateObject(name, &canvas_->transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return object.AddComponent<G>();
  }

  // The tick draws the frame, overlay included, so the pixels can be read straight after it.
  Picture Frame() {
    world_->Tick(1.0f / 60.0f);
    return Capture();
  }

  // x from the left, y from the bottom, as the canvas counts.
  static glm::u8vec4 At(const Picture& picture, int x, int y) {
    return picture.At(x, picture.height - 1 - y);
  }

  // Pixels in a box (canvas coordinates) that are not the background.
  int Inked(const Picture& picture, glm::ivec2 min, glm::ivec2 max) const {
    int count = 0;
    for (int y = min.y; y < max.y; ++y) {
      for (int x = min.x; x < max.x; ++x) {
        // Wider than the default tolerance, so the faintest edges of glyphs do not count as ink.
        count += Near(At(picture, x, y), background_, 12) ? 0 : 1;
      }
    }
    return count;
  }

  std::optional<World> world_;
  GlRenderer* renderer_ = nullptr;
  Canvas* canvas_ = nullptr;
  glm::u8vec4 background_{0};
};

// The panel covers x 20 to 119 and y 30 to 79. Two probes lie inside it and two just outside, and
// the count of 5000 over the whole picture catches an edge that is a pixel short or over.
TEST_F(UiDrawingTest, PlainImageFillsExactlyItsRectangleInItsColour) {
  Add<Image>("Panel", {20, 30}, {100, 50}).color = kRed;
  const Picture picture = Frame();
  EXPECT_TRUE(Near(At(picture, 70, 55), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(Near(At(picture, 21, 31), {255, 0, 0, 255}, 2));
  EXPECT_TRUE(Near(At(picture, 123, 55), background_));
  EXPECT_TRUE(Near(At(picture, 70, 83), background_));
  EXPECT_EQ(Inked(picture, {0, 0}, {270, 480}), 100 * 50);
}

// The two overlap from x 60 to 109, where the probe at (80, 50) lies. Half of red over full blue
// leaves about 127.5 of each, hence the tolerance of 3.
TEST_F(UiDrawingTest, LaterSiblingsDrawOnTopAndColoursBlendByAlpha) {
  Add<Image>("Under", {10, 10}, {100, 100}).color = kBlue;
  Add<Image>("Over", {60, 10}, {100, 100}).color = Color{1, 0, 0, 0.5f};
  const Picture picture = Frame();
  const glm::u8vec4 both = At(picture, 80, 50);
  EXPECT_NEAR(both.r, 128, 3);
  EXPECT_NEAR(both.b, 127, 3);
  EXPECT_TRUE(Near(At(picture, 30, 50), {0, 0, 255, 255}, 2));
}

TEST_F(UiDrawingTest, FillsShowTheirShareFromTheirOrigin) {
  // The bar keeps the default method and origin: a quarter of 200 fills x 0 to 49 from the left.
  Image& bar = Add<Image>("Bar", {0, 400}, {200, 40});
  bar.color = kGreen;
  bar.SetFillAmount(0.25f);
  Image& right = Add<Image>("FromRight", {0, 340}, {200, 40});
  right.color = kGreen;
  // Origin 1 starts from the other end, so the same quarter fills x 150 to 199: the probe at 125
  // is empty and the one at 175 is filled.
  right.fill.origin = 1;
  right.SetFillAmount(0.25f);
  // Its middle is at (135, 175), so the probes at x 100 and 170 sit 35 pixels to either side of
  // it.
  Image& clock = Add<Image>("Clock", {60, 100}, {150, 150});
  clock.color = kGreen;
  clock.fill.method = FillMethod::Radial360;
  clock.fill.origin = 0;
  clock.fill.clockwise = true;
  clock.SetFillAmount(0.5f);
  const Picture picture = Frame();
  Keep(picture, "ui-fills");

  EXPECT_FALSE(Near(At(picture, 25, 420), background_));
  EXPECT_TRUE(Near(At(picture, 75, 420), background_));
  EXPECT_TRUE(Near(At(picture, 125, 360), background_));
  EXPECT_FALSE(Near(At(picture, 175, 360), background_));
  // Half a turn clockwise from the bottom covers the left half as the screen shows it.
  EXPECT_FALSE(Near(At(picture, 100, 175), background_));
  EXPECT_TRUE(Near(At(picture, 170, 175), background_));
  EXPECT_EQ(Inked(picture, {0, 400}, {270, 440}), 50 * 40);
}

TEST_F(UiDrawingTest, SpritesShowUprightAndTakeTheImageColourAsATint) {
  const TempDir folder;
  std::filesystem::create_directories(folder.Path() / "sprites");
  // Top half green, bottom half blue.
  std::vector<std::uint8_t> pixels;
  // Rows are written from the top of the picture down, so y below 4 is the upper half.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      pixels.insert(pixels.end(), {0, static_cast<std::uint8_t>(y < 4 ? 255 : 0),
                                   static_cast<std::uint8_t>(y < 4 ? 0 : 255), 255});
    }
  }
  const std::string file = (folder.Path() / "sprites" / "halves.png").string();
  // The last argument is the bytes in a row, 8 pixels of 4 bytes each; a result of 0 means the
  // file was not written.
  ASSERT_NE(stbi_write_png(file.c_str(), 8, 8, 4, pixels.data(), 32), 0);
  AssetPaths::AddRoot(folder.Path());
  Image& picture = Add<Image>("Icon", {50, 50}, {100, 100});
  picture.sprite = AssetPath{"sprites/halves.png"};
  Image& dim = Add<Image>("Dim", {160, 50}, {100, 100});
  dim.sprite = picture.sprite;
  dim.color = Color{0.5f, 0.5f, 0.5f, 1};
  const Picture shown = Frame();
  Keep(shown, "ui-sprite");

  // Both probes are ten pixels or so inside the icon's ends, far from the seam at y 100 where
  // scaling may mix the colours.
  const glm::u8vec4 top = At(shown, 100, 140);
  const glm::u8vec4 bottom = At(shown, 100, 60);
  EXPECT_GT(top.g, 200);
  EXPECT_LT(top.b, 30);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.g, 30);
  // Full green times a tint of 0.5 is 127.5.
  EXPECT_NEAR(At(shown, 210, 140).g, 128, 4);
  // The roots are shared by the whole test program, so the folder made here is dropped and the
  // usual ones are put back.
  AssetPaths::ClearRoots();
  UseTestAssets();
}

TEST_F(UiDrawingTest, LabelTextStaysInItsBoxInItsColours) {
  Label& label = Add<Label>("Title", {20, 300}, {230, 80});
  label.text = "Coins <color=#FF0000>250</color>";
  label.fontSize = 40.0f;
  const Picture picture = Frame();
  Keep(picture, "ui-label");

  // The box spans x 20 to 249 and y 300 to 379. The strips that must stay empty begin five pixels
  // beyond it, below and above.
  EXPECT_GT(Inked(picture, {20, 300}, {250, 380}), 300);
  EXPECT_EQ(Inked(picture, {0, 0}, {270, 295}), 0);
  EXPECT_EQ(Inked(picture, {0, 385}, {270, 480}), 0);
  int red = 0;
  int white = 0;
  for (int y = 300; y < 380; ++y) {
    for (int x = 20; x < 250; ++x) {
      const glm::u8vec4 c = At(picture, x, y);
      // Strict limits count strongly coloured pixels and pass over most of the blended edges of
      // the glyphs.
      red += (c.r > 200 && c.g < 80 && c.b < 80) ? 1 : 0;
      white += (c.r > 220 && c.g > 220 && c.b > 220) ? 1 : 0;
    }
  }
  EXPECT_GT(red, 40);
  EXPECT_GT(white, 40);
}

TEST_F(UiDrawingTest, TheBuiltInFontsNamedAsFilesAreBakedOnce) {
  ScreenPainter& painter = renderer_->Painter();
  const GlFont* bold = painter.Font(true);
  ASSERT_NE(bold, nullptr);
  // The flag here is the opposite of what the file name says, in both checks, so the name must
  // win. Comparing pointers shows that the same font is handed out, not a second one baked alike.
  EXPECT_EQ(painter.Font(AssetPath{std::string(ScreenPainter::kBoldFont)}, false), bold);
  EXPECT_EQ(painter.Font(AssetPath{std::string(ScreenPainter::kRegularFont)}, true),
            painter.Font(false));
}

TEST_F(UiDrawingTest, AlignmentMovesTheTextWithinTheBox) {
  // Gives the mean position of the inked pixels. The label is hidden again once its picture is
  // taken, so the next call measures its own text alone.
  const auto inkCentre = [&](Alignment alignment) {
    Label& label = Add<Label>("Line", {0, 200}, {270, 100});
    label.text = "Hi";
    label.alignment = alignment;
    const Picture picture = Frame();
    label.gameObject().SetActive(false);
    glm::vec2 sum{0.0f};
    int count = 0;
    for (int y = 200; y < 300; ++y) {
      for (int x = 0; x < 270; ++x) {
        if (!Near(At(picture, x, y), background_, 12)) {
          sum += glm::vec2(x, y);
          ++count;
        }
      }
    }
    EXPECT_GT(count, 0);
    // A failed EXPECT does not stop the test, so the count is kept from being a zero divisor.
    return sum / static_cast<float>(std::max(count, 1));
  };
  // The box spans x 0 to 269 and y 200 to 299, so centred text should lie near (135, 250).
  const glm::vec2 upperLeft = inkCentre(Alignment::UpperLeft);
  const glm::vec2 middle = inkCentre(Alignment::MiddleCenter);
  const glm::vec2 lowerRight = inkCentre(Alignment::LowerRight);
  EXPECT_LT(upperLeft.x, 40);
  EXPECT_GT(upperLeft.y, 270);
  EXPECT_NEAR(middle.x, 135, 8);
  EXPECT_NEAR(middle.y, 250, 8);
  EXPECT_GT(lowerRight.x, 230);
  EXPECT_LT(lowerRight.y, 230);
}

// Checks where the layout puts lines and pieces by its numbers, without drawing them.
class LabelLayoutTest : public OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    font_.emplace(std::filesystem::path(BONK_SOURCE_DIR) / "assets/fonts/DejaVuSans.ttf");
  }

  // Lays the text at size 20 in a box 200 high that starts at zero. The same font serves bold and
  // regular, so a test can check widths against font_. The runs are kept in the fixture and
  // outlive this call, while the tests read the pieces.
  void Lay(std::string_view text, float width, Alignment alignment = Alignment::UpperLeft) {
    runs_ = ParseRichText(text, TextStyle{20.0f, kWhite, false});
    layout_.Lay(runs_, Rect{{0, 0}, {width, 200}}, AlignmentFactors(alignment), 1.0f,
                [this](bool) { return &*font_; });
  }
  // Gives one baseline per line from top to bottom, taking neighbouring pieces with the same value
  // as one line. A line with no pieces adds nothing.
  std::vector<float> Baselines() const {
    std::vector<float> lines;
    for (const TextPiece& piece : layout_.Pieces()) {
      if (lines.empty() || lines.back() != piece.baseline) {
        lines.push_back(piece.baseline);
      }
    }
    return lines;
  }

  std::optional<GlFont> font_;
  std::vector<TextRun> runs_;
  LabelLayout layout_;
};

TEST_F(LabelLayoutTest, WordsWrapToTheWidthAndLinesGoDown) {
  // The width is taken from the font itself, so it holds the longest word with a little to spare
  // but no two words together.
  const float word = font_->Measure("three", 20.0f);
  Lay("one two three", word * 1.2f);
  EXPECT_EQ(layout_.LineCount(), 3);
  const std::vector<float> lines = Baselines();
  ASSERT_EQ(lines.size(), 3u);
  // Height counts upwards, so a lower line has a smaller baseline.
  EXPECT_GT(lines[0], lines[1]);
  EXPECT_NEAR(lines[0] - lines[1], lines[1] - lines[2], 0.01f);
  for (const TextPiece& piece : layout_.Pieces()) {
    EXPECT_NE(piece.text.front(), ' ') << "no line starts or ends with the space it broke at";
    EXPECT_NEAR(piece.x, 0.0f, 0.01f);
  }
}

TEST_F(LabelLayoutTest, TextThatFitsStaysOnOneLineAndBreaksWhereAsked) {
  Lay("one two", 500.0f);
  EXPECT_EQ(layout_.LineCount(), 1);
  Lay("one\ntwo", 500.0f);
  EXPECT_EQ(layout_.LineCount(), 2);
  // An empty line between two breaks still counts as a line.
  Lay("one\n\ntwo", 500.0f);
  EXPECT_EQ(layout_.LineCount(), 3);
  // A word wider than the box is left whole and runs over, not split.
  Lay("unbreakablewordthatiswiderthanthebox", 30.0f);
  EXPECT_EQ(layout_.LineCount(), 1);
}

TEST_F(LabelLayoutTest, RightAlignedLinesEndAtTheRightEdge) {
  Lay("one two", 300.0f, Alignment::UpperRight);
  const TextPiece& last = layout_.Pieces().back();
  // A piece's x is its left edge, so adding its measured width gives where the line ends.
  EXPECT_NEAR(last.x + font_->Measure(last.text, 20.0f), 300.0f, 0.01f);
}

TEST_F(LabelLayoutTest, ALargerRunMakesItsLineTaller) {
  Lay("small\n<size=40>big</size>\nsmall", 500.0f);
  const std::vector<float> lines = Baselines();
  ASSERT_EQ(lines.size(), 3u);
  // The big line's ascent pushes its baseline down; its height spaces the next line.
  EXPECT_NEAR(lines[0] - lines[2], font_->LineHeight(20.0f) + font_->LineHeight(40.0f), 0.01f);
  // More than a small line's height before the big line shows that its extra room is not all put
  // below it.
  EXPECT_GT(lines[0] - lines[1], font_->LineHeight(20.0f) + 5.0f);
}

}  // namespace
}  // namespace bonk::test
