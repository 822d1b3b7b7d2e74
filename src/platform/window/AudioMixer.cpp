/*
 * Keeps a fixed set of voice slots that Play fills and Mix adds together into one stereo buffer. A
 * slot belongs to its voice only while its playing flag is set; clearing the flag frees it.
 */
#include "platform/window/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace bonk {
namespace {

// NaN is caught first because std::clamp would return it unchanged, and it would then spoil the
// whole mix.
float ClampVolume(float volume) {
  return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  for (Voice& slot : voices_) {
    if (slot.playing && slot.id == voice) {
      return &slot;
    }
  }
  return nullptr;
}

AudioMixer::Voice& AudioMixer::FreeSlot() {
  for (Voice& slot : voices_) {
    if (!slot.playing) {
      return slot;
    }
  }
  // Reached only when all slots play. The started numbers come from the growing plays_, so the
  // smallest is the oldest.
  return *std::min_element(voices_.begin(), voices_.end(),
                           [](const Voice& a, const Voice& b) { return a.started < b.started; });
}

void AudioMixer::Play(VoiceId voice, std::shared_ptr<const AudioClipSamples> clip, float volume,
                      bool loop) {
  Voice* slot = Find(voice);
  if (!slot) {
    slot = &FreeSlot();
  }
  // Mix relies on this: a playing clip has at least one frame, so going back to frame 0 stays
  // within its samples.
  if (!clip || clip->FrameCount() == 0) {
    slot->playing = false;
    return;
  }
  *slot = Voice{voice, std::move(clip), 0, ClampVolume(volume), loop, true, ++plays_};
}

void AudioMixer::Stop(VoiceId voice) {
  if (Voice* slot = Find(voice)) {
    slot->playing = false;
  }
}

void AudioMixer::SetVoiceVolume(VoiceId voice, float volume) {
  if (Voice* slot = Find(voice)) {
    slot->volume = ClampVolume(volume);
  }
}

void AudioMixer::SetListenerVolume(float volume) {
  listenerVolume_ = ClampVolume(volume);
}

void AudioMixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  const std::size_t frames = out.size() / 2;
  for (Voice& voice : voices_) {
    if (!voice.playing) {
      continue;
    }
    const std::vector<float>& samples = voice.clip->samples;
    const std::size_t length = voice.clip->FrameCount();
    const float gain = voice.volume * listenerVolume_;
    for (std::size_t f = 0; f < frames; ++f) {
      // A looping clip of 3 frames plays 0, 1, 2, 0 and so on.
      if (voice.frame >= length) {
        if (!voice.loop) {
          voice.playing = false;
          break;
        }
        voice.frame = 0;
      }
      out[2 * f] += samples[2 * voice.frame] * gain;
      out[2 * f + 1] += samples[2 * voice.frame + 1] * gain;
      ++voice.frame;
    }
    // A clip that ends exactly with the buffer is finished here, so PlayingCount does not count it
    // until the next Mix.
    if (!voice.loop && voice.frame >= length) {
      voice.playing = false;
    }
  }
  // Limited only after all voices are added: 0.8 and 0.7 sum to 1.5, which becomes 1.
  for (float& sample : out) {
    sample = std::clamp(sample, -1.0f, 1.0f);
  }
}

int AudioMixer::PlayingCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

}  // namespace bonk
