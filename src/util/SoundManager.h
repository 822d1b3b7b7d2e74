// Plays the game's seven sound effects, each from its own audio source set in the scene.
// The current scene's manager is reachable through instance.
#pragma once

#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class SoundManager : public Component {
 public:
  // Empty in a scene without a sound manager, and once the scene that held it is gone.
  static inline Ref<SoundManager> instance;

  Ref<AudioSource> hitSound;
  Ref<AudioSource> winDanceSound;
  Ref<AudioSource> btnClick;
  Ref<AudioSource> winSound;
  Ref<AudioSource> loseSound;
  Ref<AudioSource> priseCoinsCollect;
  Ref<AudioSource> coinCollect;

  // Each starts its source from the beginning; a playing source restarts.
  void PlayHitSound();
  void PlayWinDanceSound();
  void PlayCoinCollectSound();
  void PlayButtonClick();
  void PlayWinSound();
  void PlayPriseCoinCollection();
  void PlayLoseSound();

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;

  // Back to start-of-run values, for tests that simulate a fresh app start.
  static void ResetStaticState();

 private:
  static void Play(const Ref<AudioSource>& source, std::string_view field);
};

}  // namespace bonk
