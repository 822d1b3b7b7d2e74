// The screen registry's start screen, once per run the loading bar and home after it, and the
// errors a scene with a missing screen gets.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "common/TempDir.h"
#include "common/TestHud.h"
#include "platform/core/World.h"
#include "platform/math/Curve.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/Loading.h"
#include "screens/RateUS_Share.h"
#include "screens/Settings.h"
#include "screens/UiMananger.h"
#include "shop/Shope.h"
#include "util/LogCapture.h"

namespace bonk {
namespace {

// Builds a canvas with eight screens in code, loads it as a scene and checks which screen objects
// are active afterwards. The scene loader runs Build on a load, and Build reads the fixture's
// fields, so a test sets those before it loads. Build also points `screens` at the new registry,
// and Shown reads the result through it. The registry's static `first` and `instance` outlive a
// scene, which is what separates the first load from later ones, so the fixture resets them before
// and after a test.
class UiManangerTest : public ::testing::Test {
 protected:
  UiManangerTest() {
    Prefs::Open(dir.Path() / "prefs.sqlite");
    UiMananger::ResetStaticState();
    // An exception in a component's hook fails the test at once instead of being counted and
    // logged. AMissingScreenIsNamed switches this off.
    world.SetRethrowHookErrors(true);
    world.SetSceneLoader([this](World& w, int) { Build(w); });
  }
  ~UiManangerTest() override {
    // Members are destroyed after this body, so without this call the scene's objects would still
    // exist when the statics are reset and the store is closed.
    world.DestroyAllObjects();
    UiMananger::ResetStaticState();
    Prefs::Close();
  }

  void Build(World& w) {
    // The registry is added before its screens exist. The batch stays open until the references
    // are filled in, and is committed last.
    World::Batch batch(w);
    GameObject& canvas = w.CreateObject("Canvas");
    UiMananger& registry = canvas.AddComponent<UiMananger>();
    const auto screen = [&](const char* name) -> GameObject& {
      return w.CreateObject(name, &canvas.transform());
    };
    Loading& bar = screen("Loading").AddComponent<Loading>();
    bar.timeToComplete = timeToComplete;
    bar.fillImage = screen("Bar").AddComponent<Image>();
    if (withCurve) {
      // A straight line from 0 to 1 makes the fill equal to the share of the time that has passed.
      bar.curves.push_back(Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    }
    registry.loading = bar;
    registry.gamePlay = test::AddTestHud(w, screen("GamePlay"));
    registry.levelComplete = screen("LevelComplete").AddComponent<LevelWin>();
    registry.levelLose = screen("LevelLose").AddComponent<LevelLose>();
    registry.homeScreen = screen("HomeScreen").AddComponent<HomeScreen>();
    registry.rateUs = screen("RateUs").AddComponent<RateUS_Share>();
    registry.shope = screen("Shop").AddComponent<Shope>();
    registry.settings = screen("Settings").AddComponent<Settings>();
    // Clears the reference but leaves the LevelLose object in the scene: what is missing is the
    // registry's link to it.
    if (withoutLevelLose) {
      registry.levelLose = nullptr;
    }
    screens = registry;
    batch.Commit();
  }

  // The names of the screens shown, in the registry's order.
  std::vector<std::string> Shown() const {
    // Tests compare whole lists, so this order is part of what they expect. Empty references are
    // skipped below.
    const std::array<Component*, 8> all = {screens->loading.Get(),       screens->gamePlay.Get(),
                                           screens->levelComplete.Get(), screens->levelLose.Get(),
                                           screens->homeScreen.Get(),    screens->rateUs.Get(),
                                           screens->shope.Get(),         screens->settings.Get()};
    std::vector<std::string> shown;
    for (Component* screen : all) {
      if (screen && screen->gameObject().ActiveSelf()) {
        shown.push_back(screen->gameObject().Name());
      }
    }
    return shown;
  }

  using Names = std::vector<std::string>;

  float timeToComplete = 0.25f;
  bool withCurve = true;
  bool withoutLevelLose = false;
  // Declared before the world, so the folder and the log capture outlive it: members are destroyed
  // in reverse order.
  test::TempDir dir;
  test::LogCapture log;
  World world;
  Ref<UiMananger> screens;
};

TEST_F(UiManangerTest, TheFirstLoadOfARunShowsTheLoadingScreenAlone) {
  world.LoadSceneNow(0);
  EXPECT_EQ(Shown(), Names{"Loading"});
  EXPECT_EQ(UiMananger::instance.Get(), screens.Get());
  EXPECT_FALSE(UiMananger::first);
}

TEST_F(UiManangerTest, EveryLaterLoadGoesStraightToHome) {
  world.LoadSceneNow(0);
  // Two reloads show that home is the lasting answer and not just that of the second load. The
  // instance must move to the new registry both times.
  for (int reload = 0; reload < 2; ++reload) {
    world.LoadScene(0);
    world.Tick(0.02f);
    EXPECT_EQ(Shown(), Names{"HomeScreen"});
    EXPECT_EQ(UiMananger::instance.Get(), screens.Get());
  }
}

TEST_F(UiManangerTest, AFreshAppStartShowsTheLoadingScreenAgain) {
  world.LoadSceneNow(0);
  // Stands in for a new process: the statics go back to their start values while the world and the
  // store stay. Without it the second load would show home.
  UiMananger::ResetStaticState();
  world.LoadSceneNow(0);
  EXPECT_EQ(Shown(), Names{"Loading"});
}

// The tick length in seconds, and the fill the bar is left with once home has taken over.
struct BarRun {
  float frameTime;
  float lastFill;
};

class LoadingBarTest : public UiManangerTest, public ::testing::WithParamInterface<BarRun> {};

TEST_P(LoadingBarTest, TheBarRunsItsCourseThenHomeTakesOver) {
  world.LoadSceneNow(0);
  // Still readable after home takes over, because the bar's screen is hidden and not destroyed.
  const Loading& bar = *screens->loading;
  // The cap ends the loop if the bar gets stuck, and the check for home then fails.
  for (int frame = 0; frame < 10 && Shown() == Names{"Loading"}; ++frame) {
    world.Tick(GetParam().frameTime);
  }
  EXPECT_EQ(Shown(), Names{"HomeScreen"});
  EXPECT_FLOAT_EQ(bar.fillImage->FillAmount(), GetParam().lastFill);
}

// A 0.25 s bar on a straight curve. Steps of 3/8 go 0, 0.375, 0.75, then past the end, so the
// bar never shows its end value; steps of 1/4 land on 1 exactly, which still counts.
INSTANTIATE_TEST_SUITE_P(Steps, LoadingBarTest,
                         ::testing::Values(BarRun{0.09375f, 0.75f}, BarRun{0.0625f, 1.0f}));

TEST_F(UiManangerTest, HomeIsNotShownBeforeTheBarHasRun) {
  world.LoadSceneNow(0);
  // One tick is 0.05 / 0.25 = 0.2 of the bar's time, well short of its end.
  world.Tick(0.05f);
  EXPECT_EQ(Shown(), Names{"Loading"});
  EXPECT_LT(screens->loading->fillImage->FillAmount(), 0.75f);
}

struct BrokenBar {
  float timeToComplete;
  bool withCurve;
};

class BrokenLoadingTest : public UiManangerTest, public ::testing::WithParamInterface<BrokenBar> {};

TEST_P(BrokenLoadingTest, ABarThatCannotRunSaysSoAndGoesHome) {
  // Set before the load, because Build copies both values into the bar.
  timeToComplete = GetParam().timeToComplete;
  withCurve = GetParam().withCurve;
  world.LoadSceneNow(0);
  // A tick of 0.02 s is far shorter than a working 0.25 s bar, so home showing now means the bar
  // was skipped. The single error must carry the object's path.
  world.Tick(0.02f);
  EXPECT_EQ(Shown(), Names{"HomeScreen"});
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Lines(LogLevel::Error)[0].find("/Canvas/Loading"), std::string::npos);
}

// No curve, no duration and a negative duration, each with the other value usable.
INSTANTIATE_TEST_SUITE_P(Bars, BrokenLoadingTest,
                         ::testing::Values(BrokenBar{0.25f, false}, BrokenBar{0.0f, true},
                                           BrokenBar{-1.0f, true}));

TEST_F(UiManangerTest, DeselectAllScreenHidesEveryScreen) {
  world.LoadSceneNow(0);
  // The casts give the list one element type. With the loading screen already up, three screens
  // are active before the call.
  for (Component* screen : {static_cast<Component*>(screens->settings.Get()),
                            static_cast<Component*>(screens->rateUs.Get())}) {
    screen->gameObject().SetActive(true);
  }
  screens->DeselectAllScreen();
  EXPECT_TRUE(Shown().empty());
}

TEST_F(UiManangerTest, AMissingScreenIsNamed) {
  withoutLevelLose = true;
  // The missing screen makes a hook throw, and rethrowing would end the test inside the load
  // before the log could be read.
  world.SetRethrowHookErrors(false);
  world.LoadSceneNow(0);
  ASSERT_EQ(world.HookErrorCount(), 1);
  bool named = false;
  for (const std::string& line : log.Lines(LogLevel::Error)) {
    named = named || line.find("UiMananger.levelLose") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace bonk
