/*
 * Presents a won level and pays for it. ShowLevelResult stores the goal item, fills the labels and
 * animates the unlock progress; the stored item is what OnGetTheItemAfterAd later unlocks, so it
 * must have run first. The continue tap starts a routine that counts the pay into the label,
 * credits it and only then loads the next level.
 */
#include "screens/LevelWin.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/IfSet.h"
#include "util/Extension.h"
#include "util/SoundManager.h"
#include "util/Utility.h"

namespace bonk {
namespace {

// Progress one win adds to the goal item, as a fraction of the whole, so an item starting at 0
// takes four wins.
constexpr float kUnlockStep = 0.25f;
constexpr int kCoinSteps = 10;

GameManager& Manager() {
  if (!GameManager::instance) {
    throw std::runtime_error("LevelWin: no game manager in this scene");
  }
  return *GameManager::instance;
}

}  // namespace

void LevelWin::ShowLevelResult(const GMCharacter& character, bool weapon) {
  data = character;
  isWeapon = weapon;
  const int stored = Prefs::GetInt(StringManager::PF_USER_COINS, StringManager::PF_INT_DEFAULT);
  IfSet(coins, [&](Label& label) { label.Format("{0}", stored); });
  IfSet(winPrice, [](Label& label) { label.Format("{0}", StringManager::WIN_COIN_PRICE); });
  Extension::Open(*this);
  if (SoundManager::instance) {
    SoundManager::instance->PlayWinSound();
  }
  // The no-item record: every item is owned, so there is no progress to show.
  if (character.UnlockedAmount == -1.0f) {
    IfSet(btnContinue, [](Label& label) { label.text = "CONTINUE"; });
    IfSet(btnWatchAd, [](Button& reward) {
      reward.interactable = false;
      Extension::Close(reward);
    });
    Extension::Close(characterFill);
    return;
  }
  IfSet(unlockBg, [&](Image& picture) { picture.sprite = character.background; });
  IfSet(unlockFill, [&](Image& picture) { picture.sprite = character.fillImage; });
  // UnlockedAmount is the progress before this win, so the bar starts there and rises by one step.
  // Only numbers are passed on, so the routine does not depend on the caller's character staying
  // alive.
  StartRoutine(FillImageToNextStep(character.UnlockedAmount, kUnlockStep));
}

// Takes about one second whatever the frame rate. Starting from 0.5 it rises to 0.75; starting
// from 0.9 it would reach 1.15, and the clamp holds it at 1.
Routine LevelWin::FillImageToNextStep(float init, float increment) {
  const auto valueAt = [&](float time) {
    return std::clamp(Utility::Remap(time, 0.0f, 1.0f, init, init + increment), 0.0f, 1.0f);
  };
  float time = 0.0f;
  while (time <= 1.0f) {
    ShowProgress(valueAt(time));
    time += Time::deltaTime;
    co_await EndOfFrame();
  }
  ShowProgress(valueAt(time));
}

void LevelWin::ShowProgress(float value) {
  IfSet(unlockFill, [&](Image& picture) { picture.SetFillAmount(value); });
  IfSet(progress, [&](Image& bar) { bar.SetFillAmount(value); });
  // Rounded to the nearest whole percent, halves away from zero.
  IfSet(per, [&](Label& label) { label.Format("{0}%", std::lround(value * 100.0f)); });
}

void LevelWin::OnContinueButtonTap() {
  // The pay is counted and credited once; a second tap while it runs changes nothing.
  if (IsRoutineRunning(coinCount_)) {
    return;
  }
  if (SoundManager::instance) {
    SoundManager::instance->PlayButtonClick();
  }
  coinCount_ = StartRoutine(CoinCollectAnimation());
}

// Lasts about two seconds: one second of waiting, then ten steps of a tenth each. The label counts
// on a local number, and the real total changes only once, at the end.
Routine LevelWin::CoinCollectAnimation() {
  int shown = PlayerData::GetPlayerCoins();
  Extension::Open(coinParent);
  co_await WaitSeconds(1.0f);
  for (int i = 0; i < kCoinSteps; ++i) {
    // Each step adds whole coins: a price of 100 gives ten steps of 10. A price that ten does not
    // divide would leave the label short of the amount credited.
    shown += StringManager::WIN_COIN_PRICE / kCoinSteps;
    IfSet(coins, [&](Label& label) { label.Format("{0}", shown); });
    // Fewer coin pictures than steps only shortens the show, never the pay.
    const auto index = static_cast<std::size_t>(i);
    if (index < t.size() && t[index]) {
      t[index]->SetAsFirstSibling();
    }
    if (SoundManager::instance) {
      SoundManager::instance->PlayPriseCoinCollection();
    }
    co_await WaitSeconds(0.1f);
  }
  // The pay has to be credited before the next level is loaded, since this screen's work ends with
  // that call.
  PlayerData::AddCoins(StringManager::WIN_COIN_PRICE);
  Manager().LoadNextLevel();
}

// Full progress of 1 unlocks the item at once. The no-item record does not get here through the
// reward button, which ShowLevelResult disables and closes in that case.
void LevelWin::OnGetTheItemAfterAd() {
  GameManager& manager = Manager();
  if (isWeapon) {
    manager.SetWeaponAsUnlocked(data.id, 1.0f);
  } else {
    manager.SetCharAsUnlocked(data.id, 1.0f);
  }
}

void LevelWin::Fields(FieldVisitor& visitor) {
  visitor.Field("coins", coins);
  visitor.Field("winPrice", winPrice);
  visitor.Field("btnContinue", btnContinue);
  visitor.Field("btnWatchAd", btnWatchAd);
  visitor.Field("coinParent", coinParent);
  visitor.Field("t", t);
  visitor.Field("characterFill", characterFill);
  visitor.Field("unlockBg", unlockBg);
  visitor.Field("unlockFill", unlockFill);
  visitor.Field("progress", progress);
  visitor.Field("per", per);
  visitor.Field("isWeapon", isWeapon);
  visitor.Field("data", data);
}

}  // namespace bonk
