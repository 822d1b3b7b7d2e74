// The backend of headless runs and tests: it plays nothing but keeps what every voice is
// doing and counts the plays of each clip.
#pragma once

#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace bonk {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    AssetPath clip;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
  };

  void Play(VoiceId voice, const AssetPath& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetListenerVolume(float volume) override { listenerVolume_ = volume; }
  std::optional<float> ClipLength(const AssetPath& clip) const override;

  // Clips have no known length until given one.
  void SetClipLength(const AssetPath& clip, float seconds);

  int PlayCount(const AssetPath& clip) const;
  int TotalPlayCount() const { return totalPlays_; }
  int PlayingVoiceCount() const;
  // Null for a voice that never played.
  const Voice* FindVoice(VoiceId voice) const;
  float ListenerVolume() const { return listenerVolume_; }

 private:
  std::map<VoiceId, Voice> voices_;
  std::map<std::string, int> plays_;
  std::map<std::string, float> lengths_;
  int totalPlays_ = 0;
  float listenerVolume_ = 1.0f;
};

}  // namespace bonk
