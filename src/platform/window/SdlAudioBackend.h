// Sound through SDL: WAV clips by asset path, decoded once, mixed by AudioMixer on SDL's
// sound thread. Without a sound device the game runs silent after one log line, and clip
// lengths are still known, so timings match a machine with sound.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/window/AudioMixer.h"

namespace bonk {

class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kRate = 48000;

  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool HasDevice() const { return device_ != 0; }
  // A paused device is silent and keeps every voice where it was.
  void SetPaused(bool paused);

  void Play(VoiceId voice, const AssetPath& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetListenerVolume(float volume) override;
  std::optional<float> ClipLength(const AssetPath& clip) const override;

 private:
  struct Clip {
    std::shared_ptr<const AudioClipSamples> samples;
    float seconds = 0.0f;
  };

  // Null, logged once, when the clip is missing or not a readable WAV.
  const Clip* Load(const AssetPath& clip) const;
  static void Fill(void* self, Uint8* stream, int bytes);

  bool audioStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  AudioMixer mixer_;
  mutable std::map<std::string, std::optional<Clip>> clips_;
};

// Decodes WAV bytes into the mixer's format; throws std::runtime_error with SDL's reason.
AudioClipSamples DecodeWav(const std::string& file, float& seconds);

}  // namespace bonk
