/*
 * Follows a sound's playing state by adding up frame time, since the backend is not asked whether
 * a clip has ended. Play sends the clip and notes its length; Advance then sends volume changes,
 * adds dt, and wraps or finishes at that length. Enabling adds the source to the AudioSystem,
 * which drives Advance; disabling stops and removes it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

float ClampVolume(float volume) {
  // NaN becomes silence; let through, it would differ from sentVolume_ every frame and be sent
  // each time.
  return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

VoiceId AudioSource::Voice() const {
  const Handle handle = GetHandle();
  // Index in the upper 32 bits, generation in the lower: index 2, generation 5 gives 0x200000005.
  return VoiceId{(static_cast<std::uint64_t>(handle.index) << 32) | handle.generation};
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on {}: cannot play while disabled", gameObject().Path());
    return;
  }
  AudioBackend& backend = AudioBackend::Current();
  sentVolume_ = ClampVolume(volume);
  backend.Play(Voice(), clip, sentVolume_, loop);
  length_ = backend.ClipLength(clip);
  playing_ = true;
  time_ = 0.0f;
  startFrame_ = world().FrameCount();
  ++playCount_;
}

void AudioSource::Stop() {
  if (!playing_) {
    return;
  }
  playing_ = false;
  time_ = 0.0f;
  AudioBackend::Current().Stop(Voice());
}

void AudioSource::Fields(FieldVisitor& visitor) {
  visitor.Field("clip", clip);
  visitor.Field("volume", volume);
  visitor.Field("loop", loop);
  visitor.Field("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
  world().GetSystem<AudioSystem>().Add(*this);
  if (playOnAwake) {
    Play();
  }
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* system = world().FindSystem<AudioSystem>()) {
    system->Remove(*this);
  }
}

void AudioSource::Advance(float dt) {
  // The frame in which Play was called does not count: the clip started at its end.
  if (!playing_ || startFrame_ == world().FrameCount()) {
    return;
  }
  if (const float wanted = ClampVolume(volume); wanted != sentVolume_) {
    sentVolume_ = wanted;
    AudioBackend::Current().SetVoiceVolume(Voice(), sentVolume_);
  }
  time_ += dt;
  if (!length_) {
    return;
  }
  if (time_ < *length_) {
    return;
  }
  // A loop keeps its overshoot: 2.1 s into a 2 s clip becomes 0.1. A zero length finishes instead,
  // as fmod by zero gives NaN.
  if (loop && *length_ > 0.0f) {
    time_ = std::fmod(time_, *length_);
    return;
  }
  Finish();
}

void AudioSource::Finish() {
  playing_ = false;
  time_ = 0.0f;
  AudioBackend::Current().Stop(Voice());
}

}  // namespace bonk
