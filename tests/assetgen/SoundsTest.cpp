// The synthesised effects: each lasts about as long as its moment in the game, stays below
// full scale, starts and ends in silence so it never clicks, and sounds like its name says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string>

#include "Sounds.h"
#include "WavWriter.h"

namespace bonk::assetgen {
namespace {

// Judges the generated effects by measuring their samples instead of comparing them with stored
// recordings, then checks a WAV image field by field. Seconds, Peak and Crossings reduce samples
// to length, loudness and rough pitch, and kLengths pairs each expected effect name with its range
// in seconds. U32 and S16 decode the bytes that WavBytes returns.
struct Expected {
  float shortest;
  float longest;
};

// The test wants as many effects as there are entries here and looks each one up by name, so
// adding, removing or renaming an effect means changing this table too.
const std::map<std::string, Expected> kLengths = {
    {"hit", {0.2f, 0.5f}},          {"win_dance", {1.1f, 1.3f}}, {"button_click", {0.03f, 0.15f}},
    {"win", {1.3f, 1.7f}},          {"lose", {0.8f, 1.2f}},      {"prize_coins", {0.3f, 0.8f}},
    {"coin_collect", {0.2f, 0.6f}},
};

float Seconds(const SoundEffect& effect) {
  return static_cast<float>(effect.samples.size()) / kSampleRate;
}

float Peak(std::span<const float> samples) {
  float peak = 0.0f;
  for (const float s : samples) {
    peak = std::max(peak, std::abs(s));
  }
  return peak;
}

// Sign changes per second: a rough pitch.
float Crossings(std::span<const float> samples) {
  int count = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Zero counts as positive, so digital silence adds no crossings. A plain tone changes sign
    // twice per cycle, so 200 Hz measures about 400.
    count += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
  }
  // Divides by the length, so the span must not be empty.
  return static_cast<float>(count) * kSampleRate / static_cast<float>(samples.size());
}

TEST(SoundsTest, EachEffectHasItsLengthHeadroomAndSilentEnds) {
  const std::vector<SoundEffect> effects = SoundEffects();
  ASSERT_EQ(effects.size(), kLengths.size());
  for (const SoundEffect& effect : effects) {
    SCOPED_TRACE(effect.name);
    const auto expected = kLengths.find(effect.name);
    ASSERT_NE(expected, kLengths.end()) << "an effect the game does not name";
    EXPECT_GE(Seconds(effect), expected->second.shortest);
    EXPECT_LE(Seconds(effect), expected->second.longest);
    const float peak = Peak(effect.samples);
    EXPECT_LE(peak, 0.9f) << "below full scale";
    EXPECT_GE(peak, 0.3f) << "loud enough to hear";
    EXPECT_LT(std::abs(effect.samples.front()), 1e-3f);
    EXPECT_LT(std::abs(effect.samples.back()), 1e-3f);
    // The first and last few milliseconds rise and fall smoothly.
    const std::span<const float> all(effect.samples);
    EXPECT_LT(Peak(all.first(20)), 0.1f);
    EXPECT_LT(Peak(all.last(20)), 0.1f);
  }
}

TEST(SoundsTest, TheLoseToneFallsAndTheHitIsLow) {
  for (const SoundEffect& effect : SoundEffects()) {
    const std::span<const float> all(effect.samples);
    const std::size_t fifth = all.size() / 5;
    if (effect.name == "lose") {
      // Comparing the two ends makes this a test of falling pitch, whatever the absolute pitch is.
      EXPECT_GT(Crossings(all.first(fifth)), 1.5f * Crossings(all.last(fifth)));
    }
    if (effect.name == "hit") {
      // Measures the second fifth, past the onset; under 400 crossings a second means roughly
      // below 200 Hz.
      EXPECT_LT(Crossings(all.subspan(fifth, fifth)), 400.0f) << "a thump, not a beep";
    }
    if (effect.name == "coin_collect") {
      EXPECT_GT(Crossings(all.first(fifth)), 1500.0f) << "a bright chime";
    }
  }
}

TEST(SoundsTest, TheSameEffectsComeOutOnEveryRun) {
  const std::vector<SoundEffect> first = SoundEffects();
  const std::vector<SoundEffect> second = SoundEffects();
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Samples must match exactly, so a generator may not carry random state over from one call to
    // the next.
    EXPECT_EQ(first[i].samples, second[i].samples) << first[i].name;
  }
}

// WAV numbers are little-endian. The top byte is made unsigned before shifting, since a byte of
// 0x80 or more moved up by 24 would reach the sign bit of an int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Narrowing to 16 bits brings the sign back: bytes 01 80 make 0x8001, which is -32767.
std::int16_t S16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

TEST(WavWriterTest, WritesSixteenBitMonoPcmWithClippedSamples) {
  const std::vector<float> samples = {0.0f, 0.5f, -1.0f, 2.0f, -3.0f};
  const std::vector<std::uint8_t> bytes = WavBytes(samples, 44100);
  // A 44-byte header and two bytes for each of the five samples make 54 bytes. The RIFF size at
  // offset 4 leaves out its own tag and size field, giving 46.
  ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32(bytes, 16), 16u);
  EXPECT_EQ(S16(bytes, 20), 1) << "PCM";
  EXPECT_EQ(S16(bytes, 22), 1) << "mono";
  EXPECT_EQ(U32(bytes, 24), 44100u);
  EXPECT_EQ(U32(bytes, 28), 88200u) << "bytes per second";
  EXPECT_EQ(S16(bytes, 32), 2) << "bytes per frame";
  EXPECT_EQ(S16(bytes, 34), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(U32(bytes, 40), 2 * samples.size());
  EXPECT_EQ(S16(bytes, 44), 0);
  // Full scale is 32767, so 0.5 becomes 16383.5 and rounds to 16384. Sample i sits at byte 44 +
  // 2i.
  EXPECT_EQ(S16(bytes, 46), 16384);
  EXPECT_EQ(S16(bytes, 48), -32767);
  EXPECT_EQ(S16(bytes, 50), 32767) << "clipped";
  EXPECT_EQ(S16(bytes, 52), -32767) << "clipped";
}

}  // namespace
}  // namespace bonk::assetgen
