// Sliders: the value stays in range, notifies only when it really changes, drives the fill and
// handle, and follows the pointer.
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Slider.h"

namespace bonk::test {
namespace {

// Exercises one slider through SetValue and through scripted touches. The fixture builds a track
// with a fill and a handle and collects each change notification in heard, so tests can check both
// the value and how often listeners were told. Pointer positions turn into values along the 500
// pixel track that starts at x = 200. Scripted touches take effect when RunTo reaches their frame.
// Tests that set a starting value clear heard before counting.
class SliderTest : public UiFixture {
 protected:
  SliderTest() : canvas(MakeCanvas()) {
    // A track 500 wide at (200, 900), with a fill area and a handle area that fill it.
    GameObject& track = MakeBox("Sound", canvas, {200, 900}, {500, 40});
    track.AddComponent<Image>();
    slider = &track.AddComponent<Slider>();
    GameObject& fillArea = world.CreateObject("Fill Area", &track.transform());
    fillArea.AddComponent<RectTransform>().Stretch();
    GameObject& fill = world.CreateObject("Fill", &fillArea.transform());
    // With no size of its own, the fill is exactly as large as the span of its anchors.
    fill.AddComponent<RectTransform>().sizeDelta = {0, 0};
    fill.AddComponent<Image>();
    GameObject& handleArea = world.CreateObject("Handle Area", &track.transform());
    handleArea.AddComponent<RectTransform>().Stretch();
    GameObject& handle = world.CreateObject("Handle", &handleArea.transform());
    // The handle adds 40 to the width its anchors give it and nothing to the height.
    handle.AddComponent<RectTransform>().sizeDelta = {40, 0};
    handle.AddComponent<Image>();
    slider->fillRect = fill.GetComponent<RectTransform>();
    slider->handleRect = handle.GetComponent<RectTransform>();
    slider->onValueChanged.AddListener([this](float value) { heard.push_back(value); });
  }

  Canvas& canvas;
  Slider* slider = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, SettingTheValueClampsAndNotifiesOnlyOnChange) {
  // The steps run on one slider, so each starts from the value the previous one left. Setting 3.0
  // is quiet because 1.05 was already cut to 1, and the value does not move.
  struct Step {
    float set;
    float value;
    bool notifies;
  };
  const Step steps[] = {
      {0.5f, 0.5f, true},  {0.5f, 0.5f, false}, {1.05f, 1.0f, true}, {3.0f, 1.0f, false},
      {-2.0f, 0.0f, true}, {0.0f, 0.0f, false}, {0.2f, 0.2f, true},
  };
  for (const Step& step : steps) {
    const std::size_t before = heard.size();
    slider->SetValue(step.set);
    EXPECT_FLOAT_EQ(slider->Value(), step.value) << "set " << step.set;
    EXPECT_EQ(heard.size() - before, step.notifies ? 1u : 0u) << "set " << step.set;
    if (step.notifies) {
      EXPECT_FLOAT_EQ(heard.back(), step.value);
    }
  }
}

TEST_F(SliderTest, APlusStepPastTheTopGivesTheMaximumOnce) {
  // The first step asks for 1.05 and is cut to 1, which is a change. The second asks for 1.1, is
  // cut to 1 again and must stay silent.
  slider->SetValue(0.95f);
  heard.clear();
  slider->SetValue(slider->Value() + 0.1f);
  slider->SetValue(slider->Value() + 0.1f);
  EXPECT_EQ(heard, (std::vector<float>{1.0f}));
}

TEST_F(SliderTest, WholeNumbersRoundAndAChangedRangeClampsTheValue) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // 3.4 rounds to 3 and is reported. 3.2 rounds to the same 3, so the comparison has to come after
  // the rounding.
  slider->SetValue(3.4f);
  slider->SetValue(3.2f);  // still 3: no news
  EXPECT_EQ(heard, (std::vector<float>{3.0f}));
  // The range changes without a call to SetValue, and reading the value must already respect it.
  slider->maxValue = 2;
  EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
  // A range given the wrong way round still clamps rather than failing.
  slider->minValue = 5;
  // The limits now stand at 5 and 1. The larger of them acts as the upper end, so 9 becomes 5.
  slider->maxValue = 1;
  slider->SetValue(9);
  EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
}

TEST_F(SliderTest, WithoutNotifyAndNotANumberStayQuiet) {
  slider->SetValueWithoutNotify(0.7f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
  // Not a number compares unequal to everything, itself included, so a plain test for change would
  // store it and notify. The old value must stay.
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->Value(), 0.7f);
  EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->SetValue(0.25f);
  const Rect fill = slider->fillRect->ScreenRect();
  // A quarter of the 500 track is 125, counted from 200. The handle is centred on the end of the
  // fill, at 325.
  EXPECT_NEAR(fill.min.x, 200.0f, 1e-3f);
  EXPECT_NEAR(fill.size.x, 125.0f, 1e-3f);
  EXPECT_NEAR(slider->handleRect->ScreenRect().Center().x, 325.0f, 1e-3f);

  slider->direction = SliderDirection::RightToLeft;
  // Lays the parts out again for the new direction. The fill now hangs from the right end at 700,
  // so its left edge and the handle are at 700 - 125 = 575.
  slider->UpdateVisuals();
  EXPECT_NEAR(slider->fillRect->ScreenRect().min.x, 575.0f, 1e-3f);
  EXPECT_NEAR(slider->handleRect->ScreenRect().Center().x, 575.0f, 1e-3f);
}

TEST_F(SliderTest, TappingTheTrackJumpsAndDraggingFollowsThePointer) {
  // The press at 575 is (575 - 200) / 500 = 0.75, the first move gives 0.5, and the last is cut to
  // 1. Lifting at the same spot adds no fourth notification.
  script.PointerDownAt(2, {575, 920});
  script.PointerMoveAt(3, {450, 920});
  script.PointerMoveAt(4, {2000, 920});  // past the end: clamped
  script.PointerUpAt(5, {2000, 920});
  RunTo(2);
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  RunTo(6);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[1], 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(heard[2], 1.0f);
}

// The press's own code may change the interface: the same frame's hit test already sees it.
TEST_F(SliderTest, ACanvasThatTheFirstTouchSwitchesOnCoversTheSliderAtOnce) {
  Canvas& cover = MakeCanvas("Cover");
  cover.sortingOrder = 1;
  MakePanel("Dialog", cover, {0, 0}, {1080, 1920});
  // Switched off for now, or its full-screen panel would take the press before the slider.
  cover.SetEnabled(false);
  slider->onValueChanged.AddListener([&cover](float) { cover.SetEnabled(true); });
  script.PointerDownAt(2, {575, 920});

  // Stops at the frame of the press itself. The slider took its value, the listener raised the
  // cover, and the press must already be lost in that frame.
  RunTo(2);
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  EXPECT_FALSE(slider->IsPressed()) << "the finger is on the cover now";
  EXPECT_TRUE(UiSystem::PointerOverUi());
}

TEST_F(SliderTest, GrabbingTheHandleOffCentreDoesNotJump) {
  slider->SetValue(0.5f);  // handle centre at x 450
  heard.clear();
  // The handle spans 430 to 470, so this lands 10 right of its centre and changes nothing. The
  // offset is kept while dragging: at 510 the centre is at 500, which is 0.6.
  script.PointerDownAt(2, {460, 920});
  script.PointerMoveAt(3, {510, 920});
  RunTo(3);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], 0.6f, 1e-4f);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
  slider->interactable = false;
  // On an active slider this drag along the track would run from 0.2 to 0.9.
  script.DragAt(2, 5, {300, 920}, {650, 920});
  RunTo(6);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace bonk::test
