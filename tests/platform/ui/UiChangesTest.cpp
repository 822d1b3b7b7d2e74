// The UI keeps what it knows of its trees between frames; whatever code changes between two
// frames must still show in the next tap and the next drawing: a moved, resized, scaled or
// hidden button, a graphic switched off, another button or a new panel put on top, a button
// replaced by another at the same spot, a control taken off or put on, a new screen size.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/math/Rotation.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFrame.h"

namespace bonk::test {
namespace {

class UiChanges;

struct ChangeCase {
  const char* name;
  std::function<void(UiChanges&)> change;
  glm::vec2 tap;
  // The buttons the tap clicks.
  std::vector<std::string> clicks;
  // Where the first button is drawn then, if it is.
  std::optional<Rect> firstDrawn;
};

class UiChanges : public UiFixture, public ::testing::WithParamInterface<ChangeCase> {
 public:
  using UiFixture::MakePanel;
  using UiFixture::world;

  UiChanges()
      : canvas(MakeCanvas()),
        panel(&MakeBox("Panel", canvas, {100, 100}, {800, 800})),
        first(&MakeButton("First", {0, 0})),
        second(&MakeButton("Second", {400, 400})) {}

  // A 200 x 100 button in the panel, its lower-left corner at `at`.
  GameObject& MakeButton(const std::string& name, glm::vec2 at) {
    Image& image = MakePanel(name, RectOf(*panel), at, {200, 100});
    image.gameObject().AddComponent<Button>().onClick.AddListener(
        [this, name] { clicked.push_back(name); });
    return image.gameObject();
  }

  static RectTransform& RectOf(GameObject& object) { return *object.GetComponent<RectTransform>(); }

  // A whole tap at a point, in frames of its own.
  void Tap(glm::vec2 at) {
    const long now = world.FrameCount();
    script.PointerDownAt(now + 1, at);
    script.PointerUpAt(now + 3, at);
    RunTo(now + 5);
  }

  // Where the graphic of an object is drawn now, if it is.
  std::optional<Rect> Drawn(const GameObject& object) {
    const Graphic* graphic = object.GetComponent<Graphic>();
    for (const UiDrawItem& item : Ui().DrawList()) {
      if (item.graphic == graphic) {
        return item.bounds;
      }
    }
    return std::nullopt;
  }

  Canvas& canvas;
  GameObject* panel;
  GameObject* first;
  GameObject* second;
  std::vector<std::string> clicked;
};

const Rect kFirstAtStart{{100, 100}, {200, 100}};

TEST_P(UiChanges, ReachTheNextTapAndDrawing) {
  // Drawn and tapped once, so that whatever is kept is kept.
  Tap({1000, 1800});
  ASSERT_EQ(Drawn(*first), std::optional<Rect>(kFirstAtStart));
  ASSERT_TRUE(clicked.empty());

  GetParam().change(*this);
  Tap(GetParam().tap);
  EXPECT_EQ(clicked, GetParam().clicks);
  EXPECT_EQ(Drawn(*first), GetParam().firstDrawn);
}

const ChangeCase kChanges[] = {
    {"Nothing", [](UiChanges&) {}, {150, 150}, {"First"}, kFirstAtStart},
    {"ButtonMoved",
     [](UiChanges& t) {
       t.RectOf(*t.first).anchoredPosition = {0, 600};
     },
     {150, 750},
     {"First"},
     Rect{{100, 700}, {200, 100}}},
    {"OldPlaceOfAMovedButtonIsEmpty",
     [](UiChanges& t) {
       t.RectOf(*t.first).anchoredPosition = {0, 600};
     },
     {150, 150},
     {},
     Rect{{100, 700}, {200, 100}}},
    {"ButtonGrew",
     [](UiChanges& t) {
       t.RectOf(*t.first).sizeDelta = {300, 300};
     },
     {350, 350},
     {"First"},
     Rect{{100, 100}, {300, 300}}},
    {"ParentMoved",
     [](UiChanges& t) {
       t.RectOf(*t.panel).anchoredPosition = {50, 50};
     },
     {60, 60},
     {"First"},
     Rect{{50, 50}, {200, 100}}},
    {"TransformScaled",
     [](UiChanges& t) {
       t.first->transform().SetLocalScale({2, 2, 1});
     },
     {450, 250},
     {"First"},
     Rect{{100, 100}, {400, 200}}},
    {"ButtonHidden", [](UiChanges& t) { t.first->SetActive(false); }, {150, 150}, {}, std::nullopt},
    {"HiddenPanelShownAgain",
     [](UiChanges& t) {
       t.panel->SetActive(false);
       t.world.Tick(1.0f / 60.0f);
       t.panel->SetActive(true);
     },
     {150, 150},
     {"First"},
     kFirstAtStart},
    {"ImageSwitchedOff",
     [](UiChanges& t) { t.first->GetComponent<Graphic>()->SetEnabled(false); },
     {150, 150},
     {},
     std::nullopt},
    {"ImageLetsThePointerThrough",
     [](UiChanges& t) { t.first->GetComponent<Graphic>()->raycastTarget = false; },
     {150, 150},
     {},
     kFirstAtStart},
    {"LetInAgainAfterItsParentMoved",
     [](UiChanges& t) {
       // Taps pass over what cannot take them; the panel moves meanwhile.
       t.first->GetComponent<Graphic>()->raycastTarget = false;
       t.Tap({1000, 1800});
       t.RectOf(*t.panel).anchoredPosition = {50, 50};
       t.Tap({1000, 1800});
       t.first->GetComponent<Graphic>()->raycastTarget = true;
     },
     {60, 60},
     {"First"},
     Rect{{50, 50}, {200, 100}}},
    {"SecondButtonMovedOverTheFirst",
     [](UiChanges& t) {
       t.RectOf(*t.second).anchoredPosition = {0, 0};
     },
     {150, 150},
     {"Second"},
     kFirstAtStart},
    {"FirstBroughtToTheTopAgain",
     [](UiChanges& t) {
       t.RectOf(*t.second).anchoredPosition = {0, 0};
       t.first->transform().SetAsLastSibling();
     },
     {150, 150},
     {"First"},
     kFirstAtStart},
    {"PanelMadeByCodeCoversIt",
     [](UiChanges& t) {
       t.MakePanel("Cover", t.canvas, {0, 0}, {1080, 1920});
     },
     {150, 150},
     {},
     kFirstAtStart},
    {"ReplacedByAnotherButton",
     [](UiChanges& t) {
       t.world.DestroyImmediate(*t.first);
       t.first = &t.MakeButton("Third", {0, 0});
     },
     {150, 150},
     {"Third"},
     kFirstAtStart},
    {"ButtonTakenOffItsImage",
     [](UiChanges& t) { t.world.DestroyImmediate(*t.first->GetComponent<Button>()); },
     {150, 150},
     {},
     kFirstAtStart},
    {"ButtonPutOnAgain",
     [](UiChanges& t) {
       t.world.DestroyImmediate(*t.first->GetComponent<Button>());
       t.world.Tick(1.0f / 60.0f);
       t.first->AddComponent<Button>().onClick.AddListener([&t] { t.clicked.push_back("Again"); });
     },
     {150, 150},
     {"Again"},
     kFirstAtStart},
    {"ImageTakenOff",
     [](UiChanges& t) { t.world.DestroyImmediate(*t.first->GetComponent<Image>()); },
     {150, 150},
     {},
     std::nullopt},
    {"ImageSwappedForANewOne",
     [](UiChanges& t) {
       t.world.DestroyImmediate(*t.first->GetComponent<Image>());
       t.world.Tick(1.0f / 60.0f);
       t.first->AddComponent<Image>();
     },
     {150, 150},
     {"First"},
     kFirstAtStart},
    {"ScreenHalved",
     [](UiChanges&) { Screen::SetSize(540, 960); },
     {75, 75},
     {"First"},
     Rect{{50, 50}, {100, 50}}},
};

INSTANTIATE_TEST_SUITE_P(Between, UiChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

class HitEdgesTest : public UiFixture {};

TEST_F(HitEdgesTest, TheHitTestAgreesWithTheExactTestAllAroundTurnedAndScaledRectangles) {
  Canvas& canvas = MakeCanvas();
  Image& image = MakePanel("Image", canvas, {300, 700}, {240, 90});
  RectTransform& rect = *image.Rect();
  rect.pivot = {0.3f, 0.6f};
  struct Pose {
    float degrees;
    glm::vec3 scale;
  };
  for (const Pose pose : {Pose{0, {1, 1, 1}}, Pose{90, {1, 1, 1}}, Pose{33, {1.5f, 0.7f, 1}},
                          Pose{-120, {0.01f, 2, 1}}, Pose{180, {-1, 1, 1}}}) {
    SCOPED_TRACE(pose.degrees);
    image.transform().SetLocalRotation(AngleAxis(pose.degrees, {0, 0, 1}));
    image.transform().SetLocalScale(pose.scale);
    const UiFrame frame = FrameOf(image.gameObject());
    const Rect bounds = frame.ScreenBounds();
    int inside = 0;
    // Every quarter pixel of a band around the bounds' edges, and the edges themselves.
    for (float x = bounds.min.x - 3; x <= bounds.Max().x + 3; x += 0.25f) {
      for (float y = bounds.min.y - 3; y <= bounds.Max().y + 3; y += 0.25f) {
        const bool nearEdge = x < bounds.min.x + 3 || x > bounds.Max().x - 3 ||
                              y < bounds.min.y + 3 || y > bounds.Max().y - 3;
        if (!nearEdge) {
          continue;
        }
        const bool exact = frame.Contains({x, y});
        inside += exact;
        ASSERT_EQ(Ui().HitTest({x, y}) == &image, exact) << x << ", " << y;
      }
    }
    EXPECT_GT(inside, 0);
  }
}

class HitOrderTest : public UiFixture {};

// Overlapping graphics across two canvases, nested and turned, some letting the pointer
// through: at every point the hit is the last raycast target drawn there.
TEST_F(HitOrderTest, TheHitIsTheLastRaycastTargetDrawnUnderThePoint) {
  Canvas& front = MakeCanvas("Front");
  front.sortingOrder = 1;
  Canvas& back = MakeCanvas("Back");
  Image& frontPanel = MakePanel("FrontPanel", front, {100, 100}, {500, 500});
  MakePanel("FrontChild", frontPanel, {200, 200}, {500, 300})
      .transform()
      .SetLocalRotation(AngleAxis(20, {0, 0, 1}));
  MakePanel("Through", front, {0, 0}, {300, 300}).raycastTarget = false;
  Image& backPanel = MakePanel("BackPanel", back, {50, 50}, {900, 900});
  Image& deep = MakePanel("Deep", backPanel, {300, 300}, {400, 400});
  MakePanel("Deeper", deep, {-100, -100}, {300, 300});
  MakePanel("BackLast", back, {500, 0}, {300, 1200});
  RunTo(1);

  int hits = 0;
  for (float x = 5; x < 1080; x += 37) {
    for (float y = 5; y < 1300; y += 37) {
      const Graphic* expected = nullptr;
      for (const UiDrawItem& item : Ui().DrawList()) {
        if (item.graphic->raycastTarget && FrameOf(item.graphic->gameObject()).Contains({x, y})) {
          expected = item.graphic;
        }
      }
      hits += expected != nullptr;
      ASSERT_EQ(Ui().HitTest({x, y}), expected) << x << ", " << y;
    }
  }
  EXPECT_GT(hits, 200);
}

}  // namespace
}  // namespace bonk::test
