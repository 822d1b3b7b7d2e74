/*
 * Each public play method hands its own source to the shared Play together with the field's name,
 * which appears only in the warning for an unset source. OnCreate publishes the manager through
 * instance, so a manager created later replaces the earlier one there.
 */
#include "util/SoundManager.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bonk {

void SoundManager::PlayHitSound() {
  Play(hitSound, "hitSound");
}

void SoundManager::PlayWinDanceSound() {
  Play(winDanceSound, "winDanceSound");
}

void SoundManager::PlayCoinCollectSound() {
  Play(coinCollect, "coinCollect");
}

void SoundManager::PlayButtonClick() {
  Play(btnClick, "btnClick");
}

void SoundManager::PlayWinSound() {
  Play(winSound, "winSound");
}

void SoundManager::PlayPriseCoinCollection() {
  Play(priseCoinsCollect, "priseCoinsCollect");
}

void SoundManager::PlayLoseSound() {
  Play(loseSound, "loseSound");
}

void SoundManager::OnCreate() {
  instance = this;
}

void SoundManager::Fields(FieldVisitor& visitor) {
  visitor.Field("hitSound", hitSound);
  visitor.Field("winDanceSound", winDanceSound);
  visitor.Field("btnClick", btnClick);
  visitor.Field("winSound", winSound);
  visitor.Field("loseSound", loseSound);
  visitor.Field("priseCoinsCollect", priseCoinsCollect);
  visitor.Field("coinCollect", coinCollect);
}

// Drops the reference only; the component and its sources are not touched, and instance stays
// empty until the next OnCreate.
void SoundManager::ResetStaticState() {
  instance = nullptr;
}

void SoundManager::Play(const Ref<AudioSource>& source, std::string_view field) {
  // A missing effect is a scene mistake worth a line, not worth stopping the game.
  if (!source) {
    Log::Warning("SoundManager: the audio source {} is not set", field);
    return;
  }
  source->Play();
}

}  // namespace bonk
