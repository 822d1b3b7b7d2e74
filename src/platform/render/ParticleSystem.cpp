/*
 * Keeps the effect's playback clock: Play starts it at zero, OnFrame advances it, and reaching
 * duration wraps or stops it. Enabling may start the effect and disabling stops it.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bonk {

void ParticleSystem::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("ParticleSystem on {}: cannot play while disabled", gameObject().Path());
    return;
  }
  playing_ = true;
  time_ = 0.0f;
  startFrame_ = world().FrameCount();
  ++playCount_;
}

void ParticleSystem::Stop() {
  playing_ = false;
  time_ = 0.0f;
}

void ParticleSystem::Fields(FieldVisitor& visitor) {
  visitor.Field("duration", duration);
  visitor.Field("loop", loop);
  visitor.Field("playOnAwake", playOnAwake);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) {
    Play();
  }
}

void ParticleSystem::OnDisable() {
  Stop();
}

void ParticleSystem::OnFrame() {
  // The frame that started the effect does not count: it started at that frame's end.
  if (!playing_ || startFrame_ == world().FrameCount()) {
    return;
  }
  time_ += Time::deltaTime;
  if (time_ < duration) {
    return;
  }
  // A loop with duration 0 skips the wrap, as fmod by zero gives NaN, and plays on with its time
  // growing.
  if (loop && duration > 0.0f) {
    // Keeps the overshoot: time 2.25 with duration 1 continues at 0.25.
    time_ = std::fmod(time_, duration);
    return;
  }
  if (!loop) {
    Stop();
  }
}

}  // namespace bonk
