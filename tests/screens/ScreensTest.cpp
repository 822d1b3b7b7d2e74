// The settings, lose and rate screens worked through real taps on a 1080 x 1920 canvas, with a
// real preference store and the headless device recording what the panel opened and shared.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiBinding.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/RateUS_Share.h"
#include "screens/ScreensComponents.h"
#include "screens/Settings.h"

namespace bonk {
namespace {

// One tick is 0.02 s of game time, so RunFor(9.8f) below is 490 ticks.
constexpr float kFrame = 1.0f / 50.0f;

// The preferences, player data, listener volume, screen size and current device are shared by the
// whole process. The constructor therefore sets them up afresh and the destructor puts them back,
// so one test's leftovers don't reach the next.
class ScreensTest : public ::testing::Test {
 protected:
  // The world must exist before its input system can hand out the script, which is why world is
  // declared above script.
  ScreensTest() : script(world.GetSystem<InputSystem>().UseSource<ScriptedInput>()) {
    Prefs::Open(dir.Path() / "prefs.sqlite");
    PlayerData::ResetStaticState();
    RateUS_Share::ResetStaticState();
    AudioListener::Reset();
    Screen::SetSize(1080, 1920);
    RegisterScreensActions(UiActions::Default());
    // SetCurrent takes over the device, so the pointer kept here is good only until the destructor
    // sets the current device to null. The id and names given here come back in the addresses and
    // the share text that RateTest expects; the spaces and the ampersand are there to exercise
    // escaping.
    device = &static_cast<HeadlessDevice&>(Device::SetCurrent(std::make_unique<HeadlessDevice>(
        AppIdentity{"com.example.bonk", "Bonk Arena Deluxe", "Big & Small Games"})));
    world.SetRethrowHookErrors(true);
    canvas = &world.CreateObject("Canvas").AddComponent<Canvas>();
  }
  ~ScreensTest() override {
    // The objects go first, while the preferences and the device are still there for anything
    // their teardown touches. Left to the world's own destructor, they would go after
    // Prefs::Close.
    world.DestroyAllObjects();
    PlayerData::ResetStaticState();
    RateUS_Share::ResetStaticState();
    AudioListener::Reset();
    Screen::Reset();
    Device::SetCurrent(nullptr);
    Prefs::Close();
  }

  // A box pinned by its lower-left corner, 100 x 100 canvas units.
  GameObject& Box(const std::string& name, Transform& parent, glm::vec2 at) {
    GameObject& object = world.CreateObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    // With both anchors and the pivot on the parent's lower-left corner, sizeDelta is the box's
    // whole size and anchoredPosition its offset from that corner. Under a parent stretched over
    // the canvas, these are plain canvas coordinates.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = at;
    rect.sizeDelta = {100.0f, 100.0f};
    return object;
  }
  // A tappable button calling method on target.
  Button& ButtonAt(const std::string& name, Transform& parent, glm::vec2 at, Object& target,
                   const std::string& method, Object* argument = nullptr) {
    GameObject& object = Box(name, parent, at);
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    // The method is named by a string, so a misspelt or renamed one gets past the compiler. The
    // names belong to the actions the fixture's constructor registers.
    UiBinding binding;
    binding.target = &target;
    binding.method = method;
    binding.objectArgument = argument;
    button.onClick.bindings.push_back(binding);
    return button;
  }
  void Tap(glm::vec2 at) {
    // The argument is a box's lower-left corner, and adding 50 aims at its centre: {200, 200} taps
    // (250, 250). The tap is booked for the frame the first Tick runs, and the second Tick gives
    // it one more frame to finish.
    script.TapAt(world.FrameCount() + 1, at + glm::vec2(50.0f));
    world.Tick(kFrame);
    world.Tick(kFrame);
  }
  void RunFor(float seconds) {
    // Rounded, not truncated: a float quotient can land just under the whole number, and
    // truncation would then lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      world.Tick(kFrame);
    }
  }

  // Declared first and so destroyed last, after the destructor body has closed the preference file
  // inside it.
  test::TempDir dir;
  World world;
  ScriptedInput& script;
  HeadlessDevice* device = nullptr;
  Canvas* canvas = nullptr;
};

class SettingsTest : public ScreensTest {
 protected:
  void Build() {
    GameObject& panel = world.CreateObject("Settings", &canvas->transform());
    panel.AddComponent<RectTransform>().Stretch();
    // Inactive before Settings is added, so the panel first opens when a test activates it, with
    // its fields already wired and the test's stored levels in place.
    panel.SetActive(false);
    Settings& s = panel.AddComponent<Settings>();
    s.sliderIncrementStep = 0.1f;
    s.soundFill = Box("SoundFill", panel.transform(), {0, 0}).AddComponent<Image>();
    s.musicFill = Box("MusicFill", panel.transform(), {0, 0}).AddComponent<Image>();
    // Both sliders lie on the same spot, which does no harm as long as tests change them through
    // the buttons and not by tapping the sliders.
    for (auto* slot : {&s.soundSlider, &s.musicSlider}) {
      GameObject& object = Box("Slider", panel.transform(), {0, 1500});
      Slider& slider = object.AddComponent<Slider>();
      UiBinding binding;
      binding.target = &s;
      binding.method = slot == &s.soundSlider ? "OnSoundLevelChanged" : "OnMusicLevelChanged";
      slider.onValueChanged.bindings.push_back(binding);
      *slot = slider;
    }
    // The slider travels as the binding's object argument and tells the shared method which one to
    // move. It has to be read after the loop above has filled the slot.
    ButtonAt("SoundPlus", panel.transform(), {200, 200}, s, "IncrementSlider", s.soundSlider.Get());
    ButtonAt("SoundMinus", panel.transform(), {400, 200}, s, "DecreaseSlider", s.soundSlider.Get());
    // Only the first entry spells out std::tuple; it fixes the list's element type, and the plain
    // braces after it convert to that.
    for (auto [slot, name, x] : {std::tuple{&s.onBtn, "On", 600.0f}, {&s.offBtn, "Off", 800.0f}}) {
      Button& button = ButtonAt(name, panel.transform(), {x, 200}, s,
                                slot == &s.onBtn ? "VibrationOn" : "VibrationOff");
      // Creation order matters: the label becomes child 0 and the highlight child 1, the one Lit
      // looks at.
      world.CreateObject("Label", &button.transform());
      world.CreateObject("Highlight", &button.transform());
      *slot = button;
    }
    settings = s;
  }
  bool Lit(const Ref<Button>& button) const {
    // ActiveSelf reads the highlight's own flag, so a hidden panel doesn't change the answer.
    return button->transform().Child(1).gameObject().ActiveSelf();
  }
  Ref<Settings> settings;
};

TEST_F(SettingsTest, AFirstOpeningWithoutStoredLevelsShowsHalfAndVibrationOn) {
  Build();
  settings->gameObject().SetActive(true);
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(settings->soundSlider->Value(), 0.5f);
  EXPECT_FLOAT_EQ(settings->musicSlider->Value(), 0.5f);
  EXPECT_FLOAT_EQ(settings->soundFill->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.5f);
  EXPECT_TRUE(settings->vibration);
  EXPECT_TRUE(Lit(settings->onBtn));
  EXPECT_FALSE(Lit(settings->offBtn));
}

TEST_F(SettingsTest, AStoredSoundLevelSetsTheSliderAndTheVolume) {
  Prefs::SetFloat(StringManager::PF_SOUND_LEVEL, 0.2f);
  Build();
  settings->gameObject().SetActive(true);
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(settings->soundSlider->Value(), 0.2f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.2f);
}

TEST_F(SettingsTest, PlusAtNinetyFiveGivesTheMaximumAndIsStored) {
  Prefs::SetFloat(StringManager::PF_SOUND_LEVEL, 0.95f);
  Build();
  settings->gameObject().SetActive(true);
  world.Tick(kFrame);
  // 0.95 plus the step of 0.1 would be 1.05, so this tap shows the clamp at 1.
  Tap({200, 200});
  EXPECT_FLOAT_EQ(settings->soundSlider->Value(), 1.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(StringManager::PF_SOUND_LEVEL), 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  Tap({400, 200});
  // The step down starts from the clamped 1.0 and gives 0.9; a stored 1.05 would have given 0.95.
  EXPECT_NEAR(Prefs::GetFloat(StringManager::PF_SOUND_LEVEL), 0.9f, 1e-6f);
}

TEST_F(SettingsTest, VibrationOffLastsWhileThePanelIsReopened) {
  Build();
  settings->gameObject().SetActive(true);
  world.Tick(kFrame);
  Tap({800, 200});
  // Closing and reopening the same component must not bring back the vibration-on state of a first
  // opening.
  settings->gameObject().SetActive(false);
  world.Tick(kFrame);
  settings->gameObject().SetActive(true);
  world.Tick(kFrame);
  EXPECT_FALSE(settings->vibration);
  EXPECT_TRUE(Lit(settings->offBtn));
  EXPECT_FALSE(Lit(settings->onBtn));
}

// Counts the give-up button's clicks.
class GiveUpCounter : public Component {
 public:
  int clicks = 0;
  void Count() { ++clicks; }
};

class LevelLoseTest : public ScreensTest {
 protected:
  void Build() {
    GameObject& object = world.CreateObject("LevelLose", &canvas->transform());
    object.AddComponent<RectTransform>().Stretch();
    object.SetActive(false);
    LevelLose& screen = object.AddComponent<LevelLose>();
    screen.fillImage = Box("Fill", object.transform(), {0, 1000}).AddComponent<Image>();
    screen.text = Box("Text", object.transform(), {0, 1200}).AddComponent<Label>();
    Button& giveUp = Box("GiveUp", object.transform(), {500, 100}).AddComponent<Button>();
    // The counter has an object of its own outside the screen, so it doesn't depend on the screen
    // staying shown.
    counter = &world.CreateObject("Counter").AddComponent<GiveUpCounter>();
    giveUp.onClick.AddListener(counter, &GiveUpCounter::Count);
    screen.loseItBtn = giveUp;
    // Revive needs a game manager; here the tap only has to reach the screen's own steps.
    Button& revive = Box("Revive", object.transform(), {100, 100}).AddComponent<Button>();
    object.transform().Find("Revive")->gameObject().AddComponent<Image>();
    screen.btnRevive = revive;
    lose = screen;
  }
  GiveUpCounter* counter = nullptr;
  Ref<LevelLose> lose;
};

TEST_F(LevelLoseTest, WithoutATapTheGiveUpButtonRunsOnceAfterTenSeconds) {
  Build();
  // The game shows the screen from inside a frame, so the countdown's first step sees its time.
  world.Tick(kFrame);
  lose->ShowResult();
  world.Tick(kFrame);
  // One tick in, 9.98 s are left and the label shows whole seconds rounded down, hence 9.
  EXPECT_EQ(lose->text->text, "9");
  // This brings the countdown to about 9.82 s: the label already reads 0, but the button must not
  // have run yet. The next 0.5 s crosses ten seconds, and the last 3 s would expose a second
  // click.
  RunFor(9.8f);
  EXPECT_EQ(counter->clicks, 0);
  EXPECT_EQ(lose->text->text, "0");
  RunFor(0.5f);
  EXPECT_EQ(counter->clicks, 1);
  RunFor(3.0f);
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(LevelLoseTest, TheFirstFrameShowsTenAndAFullBar) {
  Build();
  lose->gameObject().SetActive(true);
  lose->ShowResult();
  // No Tick comes before these checks, so ShowResult itself has to set the starting text and bar.
  EXPECT_EQ(lose->text->text, "10");
  EXPECT_FLOAT_EQ(lose->fillImage->FillAmount(), 1.0f);
}

class RateTest : public ScreensTest {
 protected:
  void Build() {
    GameObject& object = world.CreateObject("RateUs", &canvas->transform());
    object.AddComponent<RectTransform>().Stretch();
    RateUS_Share& panel = object.AddComponent<RateUS_Share>();
    panel.fillImage = Box("Stars", object.transform(), {0, 1000}).AddComponent<Image>();
    panel.storeHost = "apps.example.com";
    // The stars stand edge to edge: star 3 covers x from 300 to 400, and Tap({300, 600}) hits it
    // at 350.
    for (int star = 1; star <= 5; ++star) {
      Button& button = ButtonAt("Star", object.transform(),
                                {100.0f * static_cast<float>(star), 600.0f}, panel, "FillImage");
      // The five buttons share one method, and this number tells it which star was tapped. It is
      // set on the binding stored in the button, since ButtonAt pushed a copy.
      button.onClick.bindings[0].intArgument = star;
    }
    ButtonAt("Rate", object.transform(), {100, 200}, panel, "User_RateUS_Click");
    ButtonAt("More", object.transform(), {300, 200}, panel, "User_MoreGame_Click");
    ButtonAt("Share", object.transform(), {500, 200}, panel, "User_Share_TextURL");
    rate = panel;
  }
  Ref<RateUS_Share> rate;
};

TEST_F(RateTest, StarsFillByFifthsAndClampAtTheEnds) {
  Build();
  Tap({300, 600});
  EXPECT_FLOAT_EQ(rate->fillImage->FillAmount(), 0.6f);
  Tap({500, 600});
  EXPECT_FLOAT_EQ(rate->fillImage->FillAmount(), 1.0f);
  // Called directly because no button carries 0, 7 or -2. One star gives 1/5 = 0.2; 7 is held at a
  // full bar and -2 at an empty one.
  for (auto [index, fill] : {std::pair{0, 0.0f}, {1, 0.2f}, {7, 1.0f}, {-2, 0.0f}}) {
    rate->FillImage(index);
    EXPECT_FLOAT_EQ(rate->fillImage->FillAmount(), fill) << index;
  }
}

TEST_F(RateTest, TheButtonsOpenTheStorePagesRecordTheRateAndShareTheText) {
  Build();
  Tap({100, 200});
  // The second tap opens the page again, yet the stored rate click below must stay at 1.
  Tap({100, 200});
  Tap({300, 200});
  Tap({500, 200});
  const std::string details = "https://apps.example.com/store/apps/details?id=com.example.bonk";
  EXPECT_EQ(device->OpenedUrls(),
            (std::vector<std::string>{
                details, details,
                "https://apps.example.com/store/apps/developer?id=Big%20%26%20Small%20Games"}));
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_RATE_CLICK), 1);
  EXPECT_EQ(device->SharedTexts(),
            std::vector<std::string>{"Download Bonk Arena Deluxe from " + details + "&hl=en"});
}

TEST_F(RateTest, APanelWithoutAStoreHostSaysSo) {
  Build();
  rate->storeHost.clear();
  // Called without a tap, so the exception comes straight from the method. The check after it
  // shows that the throw happens before any page is opened.
  EXPECT_THROW(rate->User_RateUS_Click(), std::runtime_error);
  EXPECT_TRUE(device->OpenedUrls().empty());
}

class HomeTest : public ScreensTest {};

TEST_F(HomeTest, TheCoinLabelFollowsChangesWhileShownAndCatchesUpWhenShownAgain) {
  Prefs::SetInt(StringManager::PF_USER_COINS, 40);
  GameObject& object = world.CreateObject("Home", &canvas->transform());
  object.SetActive(false);
  HomeScreen& home = object.AddComponent<HomeScreen>();
  home.coins = world.CreateObject("Coins", &object.transform()).AddComponent<Label>();
  // Repeated showing and hiding would pile up listeners if hiding failed to remove the one that
  // showing added; the counts of 0 and then 1 check for that.
  for (int round = 0; round < 3; ++round) {
    object.SetActive(true);
    object.SetActive(false);
  }
  EXPECT_EQ(PlayerData::OnPlayerCoinsChanged.ListenerCount(), 0u);
  object.SetActive(true);
  EXPECT_EQ(PlayerData::OnPlayerCoinsChanged.ListenerCount(), 1u);
  EXPECT_EQ(home.coins->text, "40");
  PlayerData::AddCoins(15);
  EXPECT_EQ(home.coins->text, "55");
  object.SetActive(false);
  // The balance becomes 60 while the screen is hidden. The label keeps 55 because nothing is
  // listening, and showing the screen again must read the balance afresh.
  PlayerData::AddCoins(5);
  EXPECT_EQ(home.coins->text, "55");
  object.SetActive(true);
  EXPECT_EQ(home.coins->text, "60");
}

}  // namespace
}  // namespace bonk
