// The joystick sharing the screen with the UI: a press on a control is the control's and does
// not steer, a press elsewhere does; and the stick's radius is in canvas units, so it covers
// the same share of the screen at any size.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace bonk::test {
namespace {

class JoystickOnScreenTest : public UiFixture {
 protected:
  JoystickOnScreenTest()
      : canvas(MakeCanvas()),
        hud(world.CreateObject("Hud", &canvas.transform())),
        stick(hud.AddComponent<Joystick>()) {
    canvas.referenceResolution = {1080.0f, 1920.0f};
    canvas.matchWidthOrHeight = 0.5f;
    stick.radius = 150.0f;
  }

  Button& MakeButton(glm::vec2 at, glm::vec2 size) {
    Button& button = MakePanel("Button", canvas, at, size).gameObject().AddComponent<Button>();
    button.onClick.AddListener([this] { ++clicks; });
    return button;
  }

  // Presses at the point, drags 60 pixels right over two frames and reports the axes then.
  glm::vec2 DragFrom(glm::vec2 at) {
    const long frame = world.FrameCount() + 1;
    script.PointerDownAt(frame, at);
    script.PointerMoveAt(frame + 1, at + glm::vec2(60.0f, 0.0f));
    RunTo(frame + 1);
    const glm::vec2 axes = stick.Axes();
    script.PointerUpAt(frame + 2, at + glm::vec2(60.0f, 0.0f));
    RunTo(frame + 2);
    return axes;
  }

  Canvas& canvas;
  GameObject& hud;
  Joystick& stick;
  int clicks = 0;
};

TEST_F(JoystickOnScreenTest, APressOnAControlIsTheControlsAndAPressElsewhereSteers) {
  MakeButton({100, 1500}, {300, 200});
  Image& bar = MakePanel("Bar", canvas, {100, 300}, {600, 80});
  Slider& slider = bar.gameObject().AddComponent<Slider>();
  slider.SetValue(0.5f);
  // A plain picture takes the pointer too, but is no control: the stick starts over it.
  MakePanel("Picture", canvas, {600, 900}, {300, 300});

  struct Case {
    const char* where;
    glm::vec2 at;
    bool steers;
  };
  const std::vector<Case> cases = {
      {"on the button", {250, 1600}, false},
      {"on the slider", {400, 340}, false},
      {"on a picture", {700, 1000}, true},
      {"on empty screen", {500, 700}, true},
  };
  for (const Case& c : cases) {
    const glm::vec2 axes = DragFrom(c.at);
    if (c.steers) {
      EXPECT_GT(axes.x, 0.3f) << c.where;
    } else {
      EXPECT_EQ(axes, glm::vec2(0.0f)) << c.where;
      EXPECT_FALSE(stick.InUse()) << c.where;
    }
  }
}

TEST_F(JoystickOnScreenTest, AButtonThatCannotBeTappedStillKeepsItsPressFromTheStick) {
  MakeButton({100, 1500}, {300, 200}).interactable = false;
  EXPECT_EQ(DragFrom({250, 1600}), glm::vec2(0.0f));
}

TEST_F(JoystickOnScreenTest, ATapOnAButtonClicksItWithoutMovingTheStick) {
  MakeButton({100, 1500}, {300, 200});
  const long frame = world.FrameCount() + 1;
  script.TapAt(frame, {250, 1600});
  RunTo(frame);
  EXPECT_FALSE(stick.InUse()) << "while the finger is down on the button";
  RunTo(frame + 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(JoystickOnScreenTest, TheRadiusCoversTheSameShareOfTheScreenAtEverySize) {
  struct Case {
    int width;
    int height;
  };
  for (const Case& c : {Case{1080, 1920}, Case{540, 960}, Case{270, 480}}) {
    Screen::SetSize(c.width, c.height);
    // A drag of a fifth of the width is the same part of the radius on every screen.
    const float share = static_cast<float>(c.width) / 1080.0f;
    EXPECT_FLOAT_EQ(stick.radius, 150.0f);
    const long frame = world.FrameCount() + 1;
    const glm::vec2 from{static_cast<float>(c.width) / 2.0f, static_cast<float>(c.height) / 3.0f};
    script.PointerDownAt(frame, from);
    script.PointerMoveAt(frame + 1, from + glm::vec2(75.0f * share, 0.0f));
    RunTo(frame + 1);
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(stick.ScreenRadius(), 150.0f * share, 1e-3f) << c.width << "x" << c.height;
    script.PointerUpAt(frame + 2, from);
    RunTo(frame + 2);
  }
}

TEST_F(JoystickOnScreenTest, AStickOutsideAnyCanvasTakesTheScreensCanvasScale) {
  Joystick& loose = world.CreateObject("Loose").AddComponent<Joystick>();
  loose.radius = 100.0f;
  Screen::SetSize(540, 960);
  const long frame = world.FrameCount() + 1;
  script.PointerDownAt(frame, {100, 100});
  script.PointerMoveAt(frame + 1, {125, 100});
  RunTo(frame + 1);
  EXPECT_NEAR(loose.Horizontal(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace bonk::test
