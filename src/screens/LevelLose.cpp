/*
 * Runs the countdown after a defeat and offers one revival. ShowResult opens the screen and starts
 * the timer routine, which redraws the bar and number each frame and finally invokes the give-up
 * button, so running out of time takes the same path as a tap.
 */
#include "screens/LevelLose.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

#include "flow/GameManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/IfSet.h"
#include "util/Extension.h"
#include "util/SoundManager.h"

namespace bonk {
namespace {

constexpr float kCountdownSeconds = 10.0f;

}  // namespace

void LevelLose::ShowResult() {
  Extension::Open(*this);
  if (SoundManager::instance) {
    SoundManager::instance->PlayLoseSound();
  }
  StartRoutine(Sec10Timer());
}

Routine LevelLose::Sec10Timer() {
  float left = kCountdownSeconds;
  while (left > 0.0f) {
    IfSet(fillImage, [&](Image& bar) { bar.SetFillAmount(left / kCountdownSeconds); });
    // The cast drops the fraction, so 9.98 seconds show as 9 and the last second shows as 0.
    IfSet(text, [&](Label& label) { label.Format("{0}", static_cast<int>(left)); });
    left -= Time::deltaTime;
    co_await EndOfFrame();
  }
  IfSet(loseItBtn, [](Button& giveUp) { giveUp.Invoke(); });
}

void LevelLose::Revive() {
  // One revival per level attempt, however the handler is reached.
  if (revived_) {
    return;
  }
  if (!GameManager::instance) {
    throw std::runtime_error("LevelLose: no game manager in this scene to revive the player");
  }
  GameManager::instance->RevivePlayer();
  Extension::Close(*this);
  // Set only after RevivePlayer has returned, so an exception there does not use up the revival.
  revived_ = true;
  IfSet(btnRevive, [](Button& revive) { revive.interactable = false; });
}

void LevelLose::Fields(FieldVisitor& visitor) {
  visitor.Field("fillImage", fillImage);
  visitor.Field("text", text);
  visitor.Field("loseItBtn", loseItBtn);
  visitor.Field("btnRevive", btnRevive);
}

}  // namespace bonk
