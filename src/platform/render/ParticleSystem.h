// A particle effect: a puff, a celebration. It plays for `duration` seconds, or until stopped
// when it loops. Without a window it keeps only its state, which is what game code reads.
#pragma once

#include "platform/core/Component.h"

namespace bonk {

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool loop = false;
  // Plays whenever the effect is enabled.
  bool playOnAwake = false;

  // Starts again from the beginning, even while playing.
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return playCount_; }
  // Seconds since the last Play; with loop, since the start of the current round.
  float PlaybackTime() const { return time_; }

  void Fields(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
  float time_ = 0.0f;
  long startFrame_ = -1;
};

}  // namespace bonk
