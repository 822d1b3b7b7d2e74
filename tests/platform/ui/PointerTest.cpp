// Taps on buttons: a click on lifting over the same button, cancelled by dragging off, taken by
// the topmost control, refused while not interactable; and the "pointer over UI" report that
// keeps game input from acting on taps meant for controls.
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace bonk::test {
namespace {

// Plays scripted presses, moves and lifts against buttons on a canvas and checks the clicks, the
// tint and the "pointer over UI" report. Input is scheduled by frame number before the world is
// run up to that frame, so a script call must come before the RunTo that should see it. A click
// needs both a press and a lift on the same button, and the state of the button counts at both
// moments. Later tests call Invoke directly, to check the listeners without a pointer, and the
// last one builds its own world to control the order of setup.
class PointerTest : public UiFixture {
 protected:
  PointerTest() : canvas(MakeCanvas()) {}

  // The listener keeps a reference to the caller's counter, so the counter must live as long as
  // clicks can still arrive.
  Button& MakeButton(const std::string& name, glm::vec2 at, glm::vec2 size, int& clicks) {
    Image& image = MakePanel(name, canvas, at, size);
    Button& button = image.gameObject().AddComponent<Button>();
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }

  // What each frame up to `last` reported, from the next frame on.
  std::vector<bool> OverUiPerFrame(long last) {
    std::vector<bool> seen;
    // Ticks one frame at a time because the report has to be read after each. From a new world,
    // element 0 is frame 1.
    while (world.FrameCount() < last) {
      world.Tick(1.0f / 60.0f);
      seen.push_back(UiSystem::PointerOverUi());
    }
    return seen;
  }

  Canvas& canvas;
};

TEST_F(PointerTest, ATapClicksOnceWhenTheFingerLifts) {
  int clicks = 0;
  MakeButton("Play", {400, 800}, {280, 120}, clicks);
  script.PointerDownAt(2, {500, 850});
  script.PointerUpAt(5, {510, 860});

  RunTo(4);
  EXPECT_EQ(clicks, 0) << "a press alone must not click";
  RunTo(10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DraggingOffBeforeLiftingCancelsButComingBackDoesNot) {
  int clicks = 0;
  MakeButton("Play", {400, 800}, {280, 120}, clicks);
  // The button covers x 400 to 680 and y 800 to 920, so the drag ends outside it.
  script.DragAt(2, 6, {500, 850}, {900, 1500});
  RunTo(8);
  EXPECT_EQ(clicks, 0);

  script.PointerDownAt(10, {500, 850});
  script.PointerMoveAt(11, {900, 1500});
  // Being off the button in frame 11 does not end the press; what counts is where the pointer is
  // at the lift.
  script.PointerMoveAt(12, {520, 840});
  script.PointerUpAt(13, {520, 840});
  RunTo(15);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ALiftOverAButtonThatWasNotPressedDoesNotClickIt) {
  int clicks = 0;
  MakeButton("Play", {400, 800}, {280, 120}, clicks);
  // The same path the other way round: the press starts on empty canvas, so the lift over the
  // button has no press to complete.
  script.DragAt(2, 6, {100, 100}, {500, 850});
  RunTo(8);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, NonInteractableDisabledOrHiddenButtonsDoNotClick) {
  int clicks = 0;
  Button& button = MakeButton("Revive", {400, 800}, {280, 120}, clicks);
  const glm::vec2 on(500, 850);

  button.interactable = false;
  script.TapAt(2, on);
  RunTo(5);
  EXPECT_EQ(clicks, 0) << "not interactable";

  button.interactable = true;
  // The press lands while the button is usable and the button is switched off before the lift in
  // frame 8, so checking at the press alone would not be enough.
  script.PointerDownAt(6, on);
  script.PointerUpAt(8, on);
  RunTo(7);
  button.interactable = false;
  RunTo(9);
  EXPECT_EQ(clicks, 0) << "made non-interactable while held";

  button.interactable = true;
  button.SetEnabled(false);
  script.TapAt(10, on);
  RunTo(12);
  EXPECT_EQ(clicks, 0) << "component disabled";

  button.SetEnabled(true);
  button.gameObject().SetActive(false);
  script.TapAt(13, on);
  RunTo(15);
  EXPECT_EQ(clicks, 0) << "object hidden";

  button.gameObject().SetActive(true);
  script.TapAt(16, on);
  RunTo(18);
  EXPECT_EQ(clicks, 1) << "usable again";
}

TEST_F(PointerTest, TheTopmostOfOverlappingControlsTakesTheTap) {
  int below = 0;
  int above = 0;
  MakeButton("Below", {100, 100}, {400, 400}, below);
  MakeButton("Above", {300, 300}, {400, 400}, above);
  // Below spans 100 to 500 and Above 300 to 700 on both axes. The one created later lies on top
  // and takes the tap alone; it does not reach both.
  script.TapAt(2, {400, 400});  // where both overlap
  script.TapAt(5, {150, 150});  // the lower one alone
  RunTo(8);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(PointerTest, APanelOnTopBlocksTheButtonUnderItUnlessItLetsThePointerThrough) {
  int clicks = 0;
  MakeButton("Play", {400, 800}, {280, 120}, clicks);
  // The cover has no button, yet as a raycast target it takes the tap and hides what lies under
  // it.
  Image& cover = MakePanel("Cover", canvas, {0, 0}, {1080, 1920});
  script.TapAt(2, {500, 850});
  RunTo(4);
  EXPECT_EQ(clicks, 0);

  cover.raycastTarget = false;
  script.TapAt(5, {500, 850});
  RunTo(7);
  EXPECT_EQ(clicks, 1);

  // A switched-off image is neither drawn nor hit.
  cover.raycastTarget = true;
  cover.SetEnabled(false);
  script.TapAt(8, {500, 850});
  RunTo(10);
  EXPECT_EQ(clicks, 2);
  // The one entry left is the button's own image.
  EXPECT_EQ(Ui().DrawList().size(), 1u);
}

TEST_F(PointerTest, ATapOnAPartInsideTheButtonClicksIt) {
  int clicks = 0;
  Button& button = MakeButton("Play", {400, 800}, {280, 120}, clicks);
  Label& caption = MakeBox("Caption", button, {20, 20}, {240, 80}).AddComponent<Label>();
  caption.text = "PLAY";
  caption.raycastTarget = true;
  // The hit is the caption, not the button, so SelectableOf has to find the button it belongs to.
  EXPECT_EQ(UiSystem::SelectableOf(Ui().HitTest({500, 850})), &button);
  script.TapAt(2, {500, 850});
  RunTo(4);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, APressThatStartsOnAControlIsOverUiUntilItEnds) {
  int clicks = 0;
  MakeButton("Shop", {400, 800}, {280, 120}, clicks);
  // Frames: 2 down on the button, 3 dragged off, 4 lifted off it, 5 idle off it.
  script.PointerDownAt(2, {500, 850});
  script.PointerMoveAt(3, {500, 200});
  script.PointerUpAt(4, {500, 200});
  // Frame 1 comes before the press. Frames 3 and 4 count as over UI although the pointer has left
  // the button, because the press began there; that keeps the drag from reaching the game.
  EXPECT_EQ(OverUiPerFrame(5), (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ATapOnTheOpenFieldIsNotOverUiEvenIfItEndsOnAControl) {
  int clicks = 0;
  MakeButton("Shop", {400, 800}, {280, 120}, clicks);
  script.PointerDownAt(2, {500, 200});
  script.PointerUpAt(4, {500, 200});
  EXPECT_EQ(OverUiPerFrame(5), (std::vector<bool>{false, false, false, false, false}));

  // Lifting over a control shows it under the pointer in that frame.
  script.PointerDownAt(6, {500, 200});
  script.PointerUpAt(7, {500, 850});
  const std::vector<bool> seen = OverUiPerFrame(7);
  // These are frames 6 and 7: the press on the open field, then the lift over the button. The
  // report turns true, but no click follows because the press was elsewhere.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ClickHandlersSeeTheClickInTheFrameOfTheLiftBeforeFrameHooks) {
  struct Reader : Component {
    bool sawOverUi = false;
    // The flag stays set once it is true, so a single frame hook seeing the pointer over UI is
    // enough.
    void OnFrame() override { sawOverUi = sawOverUi || UiSystem::PointerOverUi(); }
  };
  Reader& reader = world.CreateObject("Player").AddComponent<Reader>();
  long clickedIn = 0;
  Button& button =
      MakePanel("Play", canvas, {400, 800}, {280, 120}).gameObject().AddComponent<Button>();
  button.onClick.AddListener([&] { clickedIn = world.FrameCount(); });
  script.TapAt(3, {500, 850});
  RunTo(5);
  // TapAt presses in the frame it is given and lifts in the next, so a tap at 3 clicks in 4.
  EXPECT_EQ(clickedIn, 4);
  EXPECT_TRUE(reader.sawOverUi);
}

TEST_F(PointerTest, ThePressedLookShowsOnlyWhilePressedAndOver) {
  int clicks = 0;
  Button& button = MakeButton("Play", {400, 800}, {280, 120}, clicks);
  button.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
  const Image& image = *button.gameObject().GetComponent<Image>();
  script.PointerDownAt(2, {500, 850});
  script.PointerMoveAt(3, {500, 100});
  script.PointerMoveAt(4, {500, 850});
  script.PointerUpAt(5, {500, 850});

  RunTo(2);
  EXPECT_EQ(image.Tint(), button.pressedColor);
  EXPECT_TRUE(button.IsPressed());
  RunTo(3);
  // The finger is still down but has left the button, so the look goes back to normal; it returns
  // in frame 4 with the pointer.
  EXPECT_EQ(image.Tint(), button.normalColor);
  RunTo(4);
  EXPECT_EQ(image.Tint(), button.pressedColor);
  RunTo(5);
  EXPECT_EQ(image.Tint(), button.normalColor);
  EXPECT_FALSE(button.IsPressed());

  button.interactable = false;
  RunTo(6);
  EXPECT_EQ(image.Tint(), button.disabledColor);
  // The drawn colour is the image's own colour multiplied by the tint, so the button's state never
  // has to overwrite image.color.
  EXPECT_EQ(Ui().DrawList().front().color, image.color * button.disabledColor);
}

TEST_F(PointerTest, InvokeRunsTheClickListenersInOrderAndSkipsDestroyedOnes) {
  struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    void Clicked() { log->push_back(gameObject().Name()); }
  };
  std::vector<std::string> log;
  Button& button =
      MakePanel("Give up", canvas, {0, 0}, {10, 10}).gameObject().AddComponent<Button>();
  Listener& first = world.CreateObject("First").AddComponent<Listener>();
  Listener& second = world.CreateObject("Second").AddComponent<Listener>();
  // Clicked writes through this pointer without a check, so it must be set before the first
  // Invoke.
  first.log = second.log = &log;
  button.onClick.AddListener(&first, &Listener::Clicked);
  button.onClick.AddListener([&log] { log.push_back("lambda"); });
  button.onClick.AddListener(&second, &Listener::Clicked);
  // Code may trigger a button that no one could tap.
  button.interactable = false;

  button.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"First", "lambda", "Second"}));

  log.clear();
  // The listener is still registered when its component is gone. Invoke has to notice that and
  // skip it, as calling it would use a destroyed object.
  world.DestroyImmediate(first.gameObject());
  // Removal names the same object and method as the AddListener call. The lambda has no such pair
  // and stays.
  button.onClick.RemoveListener(&second, &Listener::Clicked);
  button.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"lambda"}));
}

TEST_F(PointerTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
  world.SetRethrowHookErrors(false);
  Button& button = MakePanel("Play", canvas, {0, 0}, {10, 10}).gameObject().AddComponent<Button>();
  int after = 0;
  button.onClick.AddListener([] { throw std::runtime_error("broken handler"); });
  button.onClick.AddListener([&after] { ++after; });
  button.Invoke();
  // The counter is added after the throwing listener, so it shows that the error did not stop the
  // rest of the list.
  EXPECT_EQ(after, 1);
  EXPECT_EQ(world.HookErrorCount(), 1);
}

TEST_F(PointerTest, AButtonDestroyedByItsOwnClickLeavesNothingBehind) {
  Button& button =
      MakePanel("Close", canvas, {0, 0}, {100, 100}).gameObject().AddComponent<Button>();
  // The button is destroyed while its own listener is still running. The second tap, at the same
  // spot, then must not find it.
  button.onClick.AddListener([this, &button] { world.Destroy(button.gameObject()); });
  script.TapAt(2, {50, 50});
  script.TapAt(4, {50, 50});
  RunTo(6);
  EXPECT_EQ(world.Find("/Canvas/Close"), nullptr);
  EXPECT_FALSE(UiSystem::PointerOverUi());
}

// The UI made before any input source still reads each frame's input in that same frame.
TEST(UiSystemOrderTest, TheUiReadsTheInputOfTheFrameItRunsIn) {
  World world;
  Canvas& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
  GameObject& play = world.CreateObject("Play", &canvas.transform());
  // The button fills the canvas, so a tap near the corner at (10, 10) hits it.
  play.AddComponent<RectTransform>().Stretch();
  play.AddComponent<Image>();
  long clickedIn = 0;
  play.AddComponent<Button>().onClick.AddListener([&] { clickedIn = world.FrameCount(); });
  // The input source is set after the canvas and button exist, and that order is what is being
  // checked. Moving this line up would leave the test passing without covering the case.
  ScriptedInput& script = world.GetSystem<InputSystem>().UseSource<ScriptedInput>();
  script.TapAt(2, {10, 10});
  for (int i = 0; i < 5; ++i) {
    world.Tick(1.0f / 60.0f);
  }
  // The lift comes in frame 3. A UI that ran ahead of the input would see it a frame late and
  // report 4.
  EXPECT_EQ(clickedIn, 3);
}

}  // namespace
}  // namespace bonk::test
