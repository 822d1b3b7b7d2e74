/*
 * Mixes tones and filtered noise into one buffer of mono samples. AddTone and AddNoise add to what
 * is there, shaped by the shared Envelope, and drop whatever runs past the buffer's end. Finish
 * comes last, because only then is the loudest sample of the whole mix known.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace bonk::assetgen {
namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
// Every tone and the whole sound fade in and out over this long, so nothing clicks.
constexpr float kEdgeFade = 0.004f;

// A tiny generator of its own so the sounds come out the same on every machine.
class Noise {
 public:
  // Unsigned arithmetic wraps by definition, so a seed gives the same sequence everywhere.
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and map to the range from -1 to just below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

}  // namespace

float Note(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

SoundBuffer::SoundBuffer(float seconds) : samples_(At(seconds), 0.0f) {}

std::size_t SoundBuffer::At(float seconds) const {
  return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
}

float SoundBuffer::Envelope(float t, float length, float attack, float decay) const {
  const float rise = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
  // The decay starts once the attack is over and must be above zero, as it divides.
  const float fall = std::exp(-std::max(0.0f, t - attack) / decay);
  const float end = std::clamp((length - t) / kEdgeFade, 0.0f, 1.0f);
  return rise * fall * end;
}

void SoundBuffer::AddTone(float start, float length, const Tone& tone) {
  const std::size_t first = At(start);
  // A start beyond the buffer leaves a count of 0 rather than wrapping below zero.
  const std::size_t count =
      std::min(At(length), samples_.size() - std::min(first, samples_.size()));
  const float endHz = tone.endHz > 0.0f ? tone.endHz : tone.startHz;
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Equal times give equal pitch ratios: from 160 Hz to 42 Hz the halfway pitch is about 82 Hz,
    // not 101. startHz must be above zero.
    const float glide = std::pow(endHz / tone.startHz, t / length);
    const float vibrato =
        1.0f + tone.vibratoDepth * std::sin(glm::two_pi<float>() * tone.vibratoHz * t);
    // Phase is summed step by step, since the pitch changes; computing it from t alone would bend
    // the pitch wrongly. It counts whole cycles, so harmonic h + 1 simply multiplies it.
    phase += static_cast<double>(tone.startHz * glide * vibrato) / kRate;
    float value = 0.0f;
    for (std::size_t h = 0; h < tone.harmonics.size(); ++h) {
      const double angle = glm::two_pi<double>() * phase * static_cast<double>(h + 1);
      value += tone.harmonics[h] * static_cast<float>(std::sin(angle));
    }
    samples_[first + i] += tone.gain * Envelope(t, length, tone.attack, tone.decay) * value;
  }
}

void SoundBuffer::AddNoise(float start, float length, float cutoffHz, float decay, float gain,
                           std::uint32_t seed) {
  Noise noise(seed);
  // The share of the gap to the new noise value closed per sample: a cutoff of 1800 Hz gives about
  // 0.23.
  const float smoothing = 1.0f - std::exp(-glm::two_pi<float>() * cutoffHz / kRate);
  const std::size_t first = At(start);
  const std::size_t count =
      std::min(At(length), samples_.size() - std::min(first, samples_.size()));
  float low = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    low += smoothing * (noise.Next() - low);
    samples_[first + i] += gain * Envelope(t, length, 0.001f, decay) * low;
  }
}

void SoundBuffer::Finish(float peak) {
  float loudest = 0.0f;
  for (const float sample : samples_) {
    loudest = std::max(loudest, std::abs(sample));
  }
  // Silence, or an empty buffer, has nothing to scale and would divide by zero.
  if (loudest <= 0.0f) {
    return;
  }
  const float scale = peak / loudest;
  const std::size_t fade = At(kEdgeFade);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const std::size_t fromEnd = samples_.size() - 1 - i;
    // Ramps over 176 samples from exactly 0 at the first and last sample. A peak inside these
    // ramps ends up below `peak`.
    const float edge = static_cast<float>(std::min({i, fromEnd, fade})) / static_cast<float>(fade);
    samples_[i] *= scale * edge;
  }
}

}  // namespace bonk::assetgen
