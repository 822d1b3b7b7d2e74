// A finger held still while the interface changes under it: what it is over, what it presses,
// how the pressed button looks and what its lift clicks follow each change by the next frame,
// and rectangles that move every frame (turned, scaled, with parts sticking out) are hit
// exactly where they are drawn.
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/math/Rotation.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFrame.h"

namespace bonk::test {
namespace {

// Holds a finger still and changes the interface beneath it, then checks what is under the finger,
// which button looks pressed and what a lift clicks. StillPointerTest scripts the press and the
// lift relative to the current frame, so one test can hold several times. Changes are made between
// frames, and a frame must run before the result is read. MovingRectanglesTest compares the hit
// test with a direct search over the drawn frames, while a marker turns, scales and flips.
const glm::vec2 kFinger{500, 850};

class StillPointerTest : public UiFixture {
 protected:
  StillPointerTest() : canvas(MakeCanvas()) {}

  // at is the lower left corner in the parent. At (400, 800) the button covers 400 to 680 by 800
  // to 920, which holds kFinger. Each click adds the button's name to clicked; the listener keeps
  // its own copy of the name.
  Button& MakeButton(const std::string& name, Component& parent, glm::vec2 at) {
    Image& image = MakePanel(name, parent, at, {280, 120});
    Button& button = image.gameObject().AddComponent<Button>();
    // A grey of its own, so that the pressed look can be told from the normal one.
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
    button.onClick.AddListener([this, name] { clicked.push_back(name); });
    return button;
  }

  // Frames of their own: the finger goes down at kFinger and stays there.
  void Hold() {
    // The press is set for the coming frame. Waiting three frames leaves the finger down and
    // settled before anything is checked.
    script.PointerDownAt(world.FrameCount() + 1, kFinger);
    Wait(3);
  }
  void Lift() {
    script.PointerUpAt(world.FrameCount() + 1, kFinger);
    Wait(2);
  }
  void Wait(long frames) { RunTo(world.FrameCount() + frames); }

  // Reads the colour that the image shows, not the state the button reports, so both can be
  // checked.
  static Color LookOf(const Button& button) {
    return button.gameObject().GetComponent<Image>()->Tint();
  }

  Canvas& canvas;
  std::vector<std::string> clicked;
};

TEST_F(StillPointerTest, AButtonAppearingUnderTheFingerIsOverUiButTheLiftDoesNotClickIt) {
  // The press begins with nothing under the finger, and that start decides the click: a button
  // that arrives later counts as interface under the pointer but is not clicked.
  Hold();
  ASSERT_FALSE(UiSystem::PointerOverUi());

  MakeButton("Late", canvas, {400, 800});
  Wait(1);
  EXPECT_TRUE(UiSystem::PointerOverUi());
  Lift();
  EXPECT_TRUE(clicked.empty()) << "the press began on the open field";
}

TEST_F(StillPointerTest, APressedButtonSwitchedOffOrMovedAwayLosesTheLookAndTheClick) {
  // away takes the button out from under the finger and back undoes it exactly, because each
  // button goes through the pair twice.
  struct Case {
    const char* name;
    void (*away)(Button&);
    void (*back)(Button&);
  };
  const Case cases[] = {
      {"ImageSwitchedOff",
       [](Button& b) { b.gameObject().GetComponent<Image>()->SetEnabled(false); },
       [](Button& b) { b.gameObject().GetComponent<Image>()->SetEnabled(true); }},
      {"LetsThePointerThrough",
       [](Button& b) { b.gameObject().GetComponent<Image>()->raycastTarget = false; },
       [](Button& b) { b.gameObject().GetComponent<Image>()->raycastTarget = true; }},
      {"Moved",
       [](Button& b) { b.gameObject().GetComponent<RectTransform>()->anchoredPosition.y += 300; },
       [](Button& b) { b.gameObject().GetComponent<RectTransform>()->anchoredPosition.y -= 300; }},
      {"Shrunk",
       [](Button& b) {
         // Shrinking is about the lower left corner, which leaves 28 by 12 at (400, 800), well
         // short of the finger.
         b.transform().SetLocalScale({0.1f, 0.1f, 1});
       },
       [](Button& b) {
         b.transform().SetLocalScale({1, 1, 1});
       }},
      {"Turned",
       [](Button& b) {
         // A quarter turn about the same corner swings the button to x 280 to 400, left of the
         // finger at 500.
         b.transform().SetLocalRotation(AngleAxis(90, {0, 0, 1}));
       },
       [](Button& b) {
         b.transform().SetLocalRotation(AngleAxis(0, {0, 0, 1}));
       }},
      {"Hidden", [](Button& b) { b.gameObject().SetActive(false); },
       [](Button& b) { b.gameObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicked.clear();
    Button& button = MakeButton(c.name, canvas, {400, 800});

    Hold();
    ASSERT_EQ(LookOf(button), button.pressedColor);
    c.away(button);
    Wait(1);
    EXPECT_FALSE(button.IsPressed()) << "no longer under the finger";
    // A button that is hidden altogether is not on screen, so its colour is not checked.
    if (button.gameObject().ActiveInHierarchy()) {
      EXPECT_EQ(LookOf(button), button.normalColor);
    }
    // First half: the button is still away when the finger lifts, so there is no click.
    Lift();
    EXPECT_TRUE(clicked.empty());

    c.back(button);
    // Second half: the button leaves and returns during a single press. The press must pick up
    // again and the lift must click once.
    Hold();
    c.away(button);
    Wait(2);
    c.back(button);
    Wait(1);
    EXPECT_TRUE(button.IsPressed()) << "under the finger again";
    EXPECT_EQ(LookOf(button), button.pressedColor);
    Lift();
    EXPECT_EQ(clicked, std::vector<std::string>{c.name});
    // The next case puts its button in the same place, so this one has to be gone at once.
    world.DestroyImmediate(button.gameObject());
  }
}

TEST_F(StillPointerTest, ACanvasSwitchedOnOverAHeldPressCoversTheButton) {
  Button& button = MakeButton("Play", canvas, {400, 800});
  Canvas& cover = MakeCanvas("Cover");
  cover.sortingOrder = 1;
  MakePanel("Dialog", cover, {0, 0}, {1080, 1920});
  cover.SetEnabled(false);

  Hold();
  ASSERT_EQ(LookOf(button), button.pressedColor);
  // The button itself is unchanged. It loses the press because the higher canvas now takes the
  // finger.
  cover.SetEnabled(true);
  Wait(1);
  EXPECT_EQ(LookOf(button), button.normalColor);
  EXPECT_TRUE(UiSystem::PointerOverUi());
  Lift();
  EXPECT_TRUE(clicked.empty());

  cover.SetEnabled(false);
  // The lost press must leave nothing behind: with the cover off, an ordinary tap clicks again.
  Hold();
  Lift();
  EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

TEST_F(StillPointerTest, AScreenTornDownByAClickLeavesTheScreenBehindItToTheNextTap) {
  MakeButton("Behind", canvas, {400, 800});
  Canvas& front = MakeCanvas("Front");
  front.sortingOrder = 1;
  Image& screen = MakePanel("Screen", front, {0, 0}, {1080, 1920});
  // The screen's corner is at (0, 0), so Close lies exactly over Behind.
  Button& close = MakeButton("Close", screen, {400, 800});
  // Added after the listener that records the name, so Close is noted first. The screen that is
  // destroyed holds the button being clicked.
  close.onClick.AddListener([this, &screen] { world.Destroy(screen.gameObject()); });

  Hold();
  Lift();
  // The lift that tore the screen down must not reach Behind, which is now uncovered. Only a fresh
  // press may click it.
  EXPECT_EQ(clicked, std::vector<std::string>{"Close"});
  Hold();
  EXPECT_TRUE(UiSystem::PointerOverUi());
  Lift();
  EXPECT_EQ(clicked, (std::vector<std::string>{"Close", "Behind"}));
}

// Supplies the expected answer without the hit test: it goes through the images in draw order, and
// a later one that holds the point replaces an earlier one. The result is null when none does.
class MovingRectanglesTest : public UiFixture {
 protected:
  // The last of the graphics, given in draw order, whose frame holds the point.
  static const Graphic* DrawnOnTop(const std::vector<const Image*>& inDrawOrder, glm::vec2 point) {
    const Graphic* top = nullptr;
    for (const Image* image : inDrawOrder) {
      if (FrameOf(image->gameObject()).Contains(point)) {
        top = image;
      }
    }
    return top;
  }
};

// Like markers that follow things on screen: a turned, scaled parent with a child that sticks
// out of it and a grandchild beyond that, moved every frame past a finger held still.
TEST_F(MovingRectanglesTest, TheFingerIsOverThemExactlyWhereTheyAreDrawn) {
  Canvas& canvas = MakeCanvas();
  const Image& under = MakePanel("Under", canvas, {0, 0}, {300, 300});
  Image& marker = MakePanel("Marker", canvas, {0, 0}, {160, 90});
  RectTransform& rect = *marker.Rect();
  // Turns and scales now work about the marker's centre, so it spins in place and not around a
  // corner.
  rect.pivot = {0.5f, 0.5f};
  Image& tip = MakePanel("Tip", marker, {60, -30}, {30, 30});
  tip.transform().SetLocalRotation(AngleAxis(30, {0, 0, 1}));
  const Image& flag = MakePanel("Flag", tip, {-200, 40}, {20, 60});
  // Parents come before their children, so the flag is drawn last. The list must follow the way
  // the panels are built above.
  const std::vector<const Image*> drawOrder{&under, &marker, &tip, &flag};
  const glm::vec2 finger{540, 960};
  script.PointerDownAt(1, finger);
  RunTo(2);

  int over = 0;
  int hits = 0;
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    const float t = static_cast<float>(step);
    // The marker drifts up to 150 sideways and 110 up and down around the finger, so that it is
    // sometimes over it and sometimes not.
    const glm::vec2 at = finger + glm::vec2(150 * std::sin(t * 0.05f), 110 * std::sin(t * 0.07f));
    rect.anchoredPosition = at;
    marker.transform().SetLocalRotation(AngleAxis(t * 7.0f, {0, 0, 1}));
    // Every fiftieth step collapses the marker to nothing, and otherwise the scale runs from 0.3
    // to 1.8. Every third step mirrors it across x with a negative scale.
    const float scale = step % 50 == 0 ? 0.0f : 0.3f + 1.5f * std::abs(std::sin(t * 0.11f));
    marker.transform().SetLocalScale({step % 3 == 0 ? -scale : scale, scale, 1});
    RunTo(world.FrameCount() + 1);
    const bool drawnUnder = DrawnOnTop(drawOrder, finger) != nullptr;
    over += drawnUnder;
    ASSERT_EQ(UiSystem::PointerOverUi(), drawnUnder);

    // Points around the marker, which moves a little before each, so that its frame is due
    // to be made again every time.
    int nudge = 0;
    for (float dx = -400; dx <= 400; dx += 23) {
      for (float dy = -400; dy <= 400; dy += 29) {
        // Switches between half a pixel off and the exact place. The expected answer is worked out
        // after the move, so both sides see the same position.
        rect.anchoredPosition = at + glm::vec2(0.5f * static_cast<float>(++nudge % 2), 0);
        const glm::vec2 point = at + glm::vec2(dx, dy);
        const Graphic* expected = DrawnOnTop(drawOrder, point);
        // Under stands still and is left out, so hits counts points on the marker, the tip and the
        // flag.
        hits += expected != nullptr && expected != &under;
        ASSERT_EQ(Ui().HitTest(point), expected) << point.x << ", " << point.y;
      }
    }
  }
  // These bounds guard the test itself: if the marker were over the finger in almost no step or in
  // nearly all 300, agreement would prove little.
  EXPECT_GT(over, 10);
  EXPECT_LT(over, 290);
  EXPECT_GT(hits, 1000);
}

}  // namespace
}  // namespace bonk::test
