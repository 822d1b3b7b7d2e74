// Mixes the playing voices into stereo sound: each voice plays one clip, from its start, at
// its own volume, scaled by the listener's. Playing on a voice that already plays restarts it
// rather than adding a second copy. It knows nothing of devices, so it is tested alone; the
// audio backend calls it from the sound thread under the device lock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace bonk {

// A clip decoded for mixing: interleaved left and right samples at the mixer's rate.
struct AudioClipSamples {
  std::vector<float> samples;
  std::size_t FrameCount() const { return samples.size() / 2; }
};

class AudioMixer {
 public:
  static constexpr std::size_t kMaxVoices = 32;

  // With every slot taken, the voice that started longest ago gives way.
  void Play(VoiceId voice, std::shared_ptr<const AudioClipSamples> clip, float volume, bool loop);
  void Stop(VoiceId voice);
  void SetVoiceVolume(VoiceId voice, float volume);
  void SetListenerVolume(float volume);
  // Fills out (left, right, left, right...) with the mix, kept within [-1, 1].
  void Mix(std::span<float> out);
  int PlayingCount() const;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClipSamples> clip;
    std::size_t frame = 0;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    std::uint64_t started = 0;
  };

  Voice* Find(VoiceId voice);
  Voice& FreeSlot();

  std::array<Voice, kMaxVoices> voices_{};
  float listenerVolume_ = 1.0f;
  std::uint64_t plays_ = 0;
};

}  // namespace bonk
