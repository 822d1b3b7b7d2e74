// The program killed at random moments while the bot plays: each time the saved game must open
// cleanly, and the level reached, the coins and the items owned never go back.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "ProgramRun.h"
#include "common/TempDir.h"
#include "flow/LocalCharWeapon.h"
#include "flow/StringManager.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferenceStore.h"

namespace bonk::test {
namespace {

constexpr int kRuns = 12;
// Far more levels than a run can reach before its kill (twenty took about two seconds on a
// fast build, against kills up to three), so it is always killed mid-play.
constexpr int kLevels = 200;

// What the player would miss if it went back.
struct Progress {
  int level = 0;
  int coins = 0;
  // (0 characters or 1 weapons, item id) of every item owned.
  std::set<std::pair<int, int>> owned;
};

Progress ReadProgress(const PreferenceStore& store) {
  Progress progress;
  progress.level = store.GetInt(StringManager::PF_LEVEL_DISPLAY, 0);
  progress.coins = store.GetInt(StringManager::PF_USER_COINS, 0);
  const std::string saved = store.GetString(StringManager::PF_LOCAL_DATA);
  if (saved.empty()) {
    return progress;
  }
  const LocalCharWeapon record = LocalCharWeapon::FromJson(saved);
  for (int kind = 0; kind < 2; ++kind) {
    for (const GMCharacter& item : kind == 0 ? record.character : record.weapon) {
      if (item.IsUnlocked()) {
        progress.owned.insert({kind, static_cast<int>(item.id)});
      }
    }
  }
  return progress;
}

TEST(CrashSafeSave, KilledAtRandomMomentsTheSavedGameNeverGoesBack) {
  const TempDir data;
  const std::filesystem::path file = data.Path() / kPreferenceFileName;
  std::mt19937 kills(20261223);
  std::uniform_int_distribution<int> killMs(200, 3000);
  Progress before;
  int killedMidPlay = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::chrono::milliseconds delay(killMs(kills));
    {
      ProgramRun program(data.Path(), kLevels, run + 1, data.Path() / "out.txt");
      killedMidPlay += program.KillAfter(delay) ? 1 : 0;
    }
    const PreferenceStore store(file);
    ASSERT_FALSE(store.RecoveredFromDamage()) << "killed after " << delay.count() << " ms";
    const Progress after = ReadProgress(store);
    EXPECT_GE(after.level, before.level) << "killed after " << delay.count() << " ms";
    EXPECT_GE(after.coins, before.coins) << "killed after " << delay.count() << " ms";
    for (const auto& [kind, id] : before.owned) {
      EXPECT_TRUE(after.owned.contains({kind, id}))
          << (kind == 0 ? "character " : "weapon ") << id << " lost, killed after " << delay.count()
          << " ms";
    }
    before = after;
  }
  EXPECT_EQ(killedMidPlay, kRuns) << "a run ended before its kill, so it was not mid-play";
  // The runs added up to real play, or the checks above compared nothing.
  EXPECT_GT(before.level, 1);
  EXPECT_GT(before.coins, 0);
}

}  // namespace
}  // namespace bonk::test
