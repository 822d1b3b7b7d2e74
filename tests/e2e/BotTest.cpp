// The autoplay bot on the shipped scene with a fresh saved game: it wins the first level
// through the screens' own buttons and the next level follows with the pay and the unlock
// step saved; a lost level, revived once and then given up, is played again; what a win
// saved reads back after the store is reopened as on a restart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameScene.h"
#include "app/AutoplayDriver.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "flow/UnlockProgressRecord.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "player/PlayerController.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/UiMananger.h"

namespace bonk::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 1;
// Simulated seconds the bot gets for one level.
constexpr double kLevelBudget = 300.0;

bool Shown(const Component* screen) {
  return screen && screen->gameObject().ActiveInHierarchy();
}

// The shipped scene loaded by build index 0, as the program loads it, with the bot as input.
class BotRun {
 public:
  BotRun() : run_(kSeed) {
    bot = &world_.GetSystem<InputSystem>().UseSource<AutoplayDriver>();
    InstallSceneLoader(world_, SceneList{{0, kShippedScene}}, ComponentRegistry::Default(),
                       [this](const SceneError& error) { reloadError = error.what(); });
    LoadSceneFile(world_, kShippedScene, ComponentRegistry::Default());
    world_.SetActiveSceneIndex(0);
  }
  ~BotRun() { world_.DestroyAllObjects(); }
  BotRun(const BotRun&) = delete;
  BotRun& operator=(const BotRun&) = delete;

  // Ticks until the bot has finished `count` levels or the budget is spent; every frame first
  // runs `watch`, which may force what a test needs.
  template <class Watch>
  bool PlayUntilFinished(std::size_t count, Watch watch) {
    const double end = world_.ElapsedTime() + kLevelBudget * static_cast<double>(count);
    while (bot->Finished().size() < count && world_.ElapsedTime() < end && reloadError.empty()) {
      watch();
      world_.Tick(kFrame);
    }
    return bot->Finished().size() >= count;
  }
  bool PlayUntilFinished(std::size_t count) {
    return PlayUntilFinished(count, [] {});
  }

  // Runs the frames of the scene that follows a reload, up to its play starting.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world_.Tick(kFrame);
    }
  }

  // Why the bot got stuck, for a failed run.
  std::string Stuck() const {
    const PlayerController* player =
        GameManager::instance ? GameManager::instance->controller.Get() : nullptr;
    return "after " + std::to_string(world_.ElapsedTime()) +
           "s: " + std::to_string(bot->PlayTaps()) + " play taps, " +
           std::to_string(bot->Swings()) + " swings, player " +
           (player && player->alive ? "alive" : "dead or missing") + ", reload error \"" +
           reloadError + "\"";
  }

  // Ends the scene and the store as quitting does, then opens the store again from the same
  // folder with the game's run-wide state fresh, as the next start of the program does.
  void Restart() {
    world_.DestroyAllObjects();
    Prefs::Save();
    Prefs::Close();
    FreshRun::ResetGameState();
    Prefs::Open(run_.DataDir() / kPreferenceFileName);
  }
  World& world() { return world_; }

  AutoplayDriver* bot = nullptr;
  std::string reloadError;

 private:
  // Declared first so that the world goes before the saved game it writes to on unloading.
  FreshRun run_;
  World world_;
};

TEST(BotTest, WinsTheFirstLevelAndTheNextSceneIsLevelTwoWithThePayAndTheUnlockStep) {
  BotRun run;
  int coinsBeforePay = -1;
  const bool finished = run.PlayUntilFinished(1, [&] {
    const UiMananger* screens = UiMananger::instance.Get();
    if (coinsBeforePay < 0 && screens && Shown(screens->levelComplete.Get())) {
      coinsBeforePay = PlayerData::GetPlayerCoins();
    }
  });
  ASSERT_TRUE(finished) << run.Stuck();

  const AutoplayLevelResult& result = run.bot->Finished().front();
  EXPECT_EQ(result.level, 1);
  EXPECT_TRUE(result.won);
  EXPECT_GT(result.seconds, 0.0);
  ASSERT_GE(coinsBeforePay, 0) << "the win screen never showed";
  EXPECT_EQ(result.coins, coinsBeforePay + StringManager::WIN_COIN_PRICE);

  // The reloaded scene plays the second level.
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->GetLevel(), 2);
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY), 1);
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), coinsBeforePay + 200);
  const UnlockProgressRecord record = UnlockProgressRecord::Parse(
      Prefs::GetString(StringManager::PF_UNLOCK_IN_PROGRESS, StringManager::PF_DEFAULT_STRING));
  EXPECT_FLOAT_EQ(record.progress, StringManager::RANDOM_UNLOCK_RATE);

  // And the bot starts it from the home screen again, with one tap per level.
  run.Frames(120);
  EXPECT_EQ(run.bot->PlayTaps(), 2);
  EXPECT_FALSE(GameManager::instance->controller->gameComplete);
  EXPECT_EQ(run.world().HookErrorCount(), 0);
}

TEST(BotTest, ALevelLostRevivedOnceAndGivenUpIsPlayedAgain) {
  BotRun run;
  int deaths = 0;
  int revivals = 0;
  int coinsAtFirstDeath = -1;
  bool wasAlive = true;
  Ref<PlayerController> watched;
  const bool finished = run.PlayUntilFinished(1, [&] {
    PlayerController* player =
        GameManager::instance ? GameManager::instance->controller.Get() : nullptr;
    if (!player) {
      return;
    }
    // The next attempt's player is a new one, not a revival.
    if (watched.Get() != player) {
      watched = Ref<PlayerController>(player);
      wasAlive = player->alive;
    }
    revivals += player->alive && !wasAlive ? 1 : 0;
    wasAlive = player->alive;
    // An enemy's blow, as soon as the player walks: twice, so the one revival runs out.
    if (player->alive && player->move && !player->gameComplete && deaths < 2) {
      coinsAtFirstDeath = deaths == 0 ? PlayerData::GetPlayerCoins() : coinsAtFirstDeath;
      player->DieWithPoints();
      ++deaths;
      wasAlive = false;
    }
  });
  ASSERT_TRUE(finished) << run.Stuck();

  const AutoplayLevelResult& result = run.bot->Finished().front();
  EXPECT_EQ(result.level, 1);
  EXPECT_FALSE(result.won);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(revivals, 1) << "the bot taps revive on the first loss only";
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->GetLevel(), 1);
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY), 0);
  // Giving up pays nothing: no coin lies on the path between the two forced deaths.
  EXPECT_EQ(result.coins, coinsAtFirstDeath);
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), coinsAtFirstDeath);
}

TEST(BotTest, AWonLevelAndItsCoinsReadBackAfterARestart) {
  BotRun run;
  ASSERT_TRUE(run.PlayUntilFinished(1)) << run.Stuck();
  const int coins = run.bot->Finished().front().coins;
  ASSERT_TRUE(run.bot->Finished().front().won);

  run.Restart();
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY), 1);
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), coins);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), coins);
  World next;
  LoadSceneFile(next, kShippedScene, ComponentRegistry::Default());
  next.Tick(kFrame);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->GetLevel(), 2);
  next.DestroyAllObjects();
}

}  // namespace
}  // namespace bonk::test
