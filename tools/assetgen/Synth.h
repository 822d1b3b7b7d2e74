// A small additive synthesiser for the sound effects: tones with pitch glides, overtones and
// vibrato, noise bursts, all shaped by envelopes that start and end at silence.
#pragma once

#include <cstdint>
#include <vector>

namespace bonk::assetgen {

inline constexpr int kSampleRate = 44100;

struct Tone {
  float startHz = 440.0f;
  // The pitch glides exponentially from startHz to endHz over the tone; 0 keeps startHz.
  float endHz = 0.0f;
  // Strength of the 1st, 2nd, 3rd... harmonic.
  std::vector<float> harmonics{1.0f};
  // Seconds to full strength, and the time constant of the exponential decay after it.
  float attack = 0.005f;
  float decay = 1.0f;
  float vibratoHz = 0.0f;
  // Depth of the vibrato as a share of the pitch.
  float vibratoDepth = 0.0f;
  float gain = 1.0f;
};

class SoundBuffer {
 public:
  explicit SoundBuffer(float seconds);

  // Adds the tone from `start` for `length` seconds; it fades out over its last moments.
  void AddTone(float start, float length, const Tone& tone);
  // White noise through a one-pole low-pass at cutoffHz, decaying with the time constant.
  void AddNoise(float start, float length, float cutoffHz, float decay, float gain,
                std::uint32_t seed);
  // Scales the whole sound so its loudest sample is `peak`, then fades its very ends.
  void Finish(float peak);

  const std::vector<float>& Samples() const { return samples_; }

 private:
  std::size_t At(float seconds) const;
  float Envelope(float t, float length, float attack, float decay) const;

  std::vector<float> samples_;
};

// The frequency of a note given in semitones from A4 (440 Hz).
float Note(int semitonesFromA4);

}  // namespace bonk::assetgen
