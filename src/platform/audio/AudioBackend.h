// Where sounds are played: the sound device, or the headless backend that only keeps state.
// One backend serves the whole program, as there is one sound device.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/FieldVisitor.h"

namespace bonk {

// One playing slot. Each audio source has its own, so a source never plays over itself.
struct VoiceId {
  std::uint64_t value = 0;
  friend bool operator==(const VoiceId&, const VoiceId&) = default;
  friend auto operator<=>(const VoiceId&, const VoiceId&) = default;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts clip from its beginning on voice, cutting off whatever the voice was playing.
  virtual void Play(VoiceId voice, const AssetPath& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  // The listener's volume, 0 to 1, scaling every voice.
  virtual void SetListenerVolume(float volume) = 0;
  // The clip's length in seconds, when the backend knows the clip.
  virtual std::optional<float> ClipLength(const AssetPath& clip) const = 0;

  // A headless backend until another is set.
  static AudioBackend& Current();
  // Null puts a fresh headless backend in place. The new backend gets the listener volume.
  static AudioBackend& SetCurrent(std::unique_ptr<AudioBackend> backend);
};

}  // namespace bonk
