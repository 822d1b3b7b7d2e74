// A sound in the scene: one clip, its own volume and loop flag. Play always starts the clip
// from the beginning, so a quick second Play restarts the sound instead of layering it.
#pragma once

#include <optional>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

namespace bonk {

class AudioSource : public Component {
 public:
  AssetPath clip;
  // 0 to 1, scaled by the listener volume.
  float volume = 1.0f;
  bool loop = false;
  // Plays whenever the source is enabled.
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // How many times Play started the clip.
  int PlayCount() const { return playCount_; }
  // Seconds into the clip.
  float PlaybackTime() const { return time_; }
  VoiceId Voice() const;

  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the audio system once a frame. A clip of unknown length plays until stopped.
  void Advance(float dt);

 private:
  void Finish();

  bool playing_ = false;
  int playCount_ = 0;
  float time_ = 0.0f;
  long startFrame_ = -1;
  std::optional<float> length_;
  float sentVolume_ = 1.0f;
};

}  // namespace bonk
