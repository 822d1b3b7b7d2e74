#include "Sounds.h"

#include <array>

#include "WavWriter.h"

namespace bonk::assetgen {
namespace {

// Loud enough to hear over the others, with headroom for several playing at once.
constexpr float kPeak = 0.8f;

// Odd harmonics falling off: a soft square, the voice of the jingles.
const std::vector<float> kSquarish{1.0f, 0.0f, 0.3f, 0.0f, 0.15f};
// Every harmonic falling off: a brassy saw for the fanfare.
const std::vector<float> kBrass{1.0f, 0.55f, 0.4f, 0.28f, 0.2f, 0.14f, 0.1f};
// A bell: the fundamental and a strong high partial.
const std::vector<float> kBell{1.0f, 0.0f, 0.0f, 0.45f, 0.0f, 0.2f};

std::vector<float> Hit() {
  SoundBuffer sound(0.4f);
  sound.AddTone(0.0f, 0.4f,
                {.startHz = 160.0f,
                 .endHz = 42.0f,
                 .harmonics = {1.0f, 0.25f},
                 .attack = 0.002f,
                 .decay = 0.11f});
  // The wooden knock on top of the thump.
  sound.AddTone(0.0f, 0.12f,
                {.startHz = 330.0f,
                 .endHz = 250.0f,
                 .harmonics = {1.0f, 0.0f, 0.3f},
                 .attack = 0.001f,
                 .decay = 0.03f,
                 .gain = 0.5f});
  sound.AddNoise(0.0f, 0.15f, 1800.0f, 0.025f, 0.8f, 11u);
  sound.Finish(kPeak);
  return sound.Samples();
}

// Eight notes in a bar that ends where it began, so it repeats without a seam.
std::vector<float> WinDance() {
  constexpr float kBeat = 0.15f;
  constexpr std::array<int, 8> kMelody = {3, 7, 10, 7, 8, 12, 10, 7};
  SoundBuffer sound(kBeat * kMelody.size());
  for (std::size_t i = 0; i < kMelody.size(); ++i) {
    const float start = kBeat * static_cast<float>(i);
    sound.AddTone(start, kBeat * 0.95f,
                  {.startHz = Note(kMelody[i]),
                   .harmonics = kSquarish,
                   .attack = 0.008f,
                   .decay = 0.09f,
                   .gain = 0.6f});
  }
  for (const auto& [beat, note] :
       std::array<std::pair<int, int>, 4>{{{0, -21}, {2, -14}, {4, -16}, {6, -14}}}) {
    sound.AddTone(kBeat * static_cast<float>(beat), kBeat * 1.9f,
                  {.startHz = Note(note),
                   .harmonics = {1.0f, 0.4f},
                   .attack = 0.01f,
                   .decay = 0.2f,
                   .gain = 0.45f});
  }
  sound.Finish(kPeak);
  return sound.Samples();
}

std::vector<float> ButtonClick() {
  SoundBuffer sound(0.07f);
  sound.AddTone(0.0f, 0.07f,
                {.startHz = 1500.0f,
                 .endHz = 900.0f,
                 .harmonics = {1.0f, 0.2f},
                 .attack = 0.001f,
                 .decay = 0.012f});
  sound.AddNoise(0.0f, 0.02f, 5000.0f, 0.004f, 0.4f, 5u);
  // A click is felt more than heard: quieter than the rest.
  sound.Finish(0.5f);
  return sound.Samples();
}

std::vector<float> Win() {
  SoundBuffer sound(1.55f);
  constexpr std::array<int, 3> kPickup = {-2, 3, 7};
  for (std::size_t i = 0; i < kPickup.size(); ++i) {
    sound.AddTone(0.12f * static_cast<float>(i), 0.14f,
                  {.startHz = Note(kPickup[i]),
                   .harmonics = kBrass,
                   .attack = 0.012f,
                   .decay = 0.2f,
                   .gain = 0.6f});
  }
  // The held top note over a major chord.
  for (const int note : {10, 3, -2, -9}) {
    sound.AddTone(0.36f, 1.19f,
                  {.startHz = Note(note),
                   .harmonics = kBrass,
                   .attack = 0.03f,
                   .decay = 0.6f,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = 0.006f,
                   .gain = note == 10 ? 0.6f : 0.3f});
  }
  sound.Finish(kPeak);
  return sound.Samples();
}

std::vector<float> Lose() {
  SoundBuffer sound(1.0f);
  sound.AddTone(0.0f, 1.0f,
                {.startHz = 520.0f,
                 .endHz = 160.0f,
                 .harmonics = {1.0f, 0.0f, 0.25f, 0.0f, 0.1f},
                 .attack = 0.02f,
                 .decay = 0.55f,
                 .vibratoHz = 7.0f,
                 .vibratoDepth = 0.02f});
  sound.AddTone(0.0f, 1.0f,
                {.startHz = 260.0f,
                 .endHz = 80.0f,
                 .harmonics = {1.0f, 0.3f},
                 .attack = 0.02f,
                 .decay = 0.5f,
                 .gain = 0.4f});
  sound.Finish(kPeak);
  return sound.Samples();
}

// A handful of coins chiming one after another at their own pitches.
std::vector<float> PrizeCoins() {
  constexpr std::array<float, 6> kStarts = {0.0f, 0.045f, 0.1f, 0.14f, 0.2f, 0.26f};
  constexpr std::array<int, 6> kNotes = {19, 24, 21, 26, 22, 27};
  SoundBuffer sound(0.5f);
  for (std::size_t i = 0; i < kStarts.size(); ++i) {
    sound.AddTone(kStarts[i], 0.5f - kStarts[i],
                  {.startHz = Note(kNotes[i]),
                   .harmonics = kBell,
                   .attack = 0.002f,
                   .decay = 0.06f,
                   .gain = 1.0f - 0.1f * static_cast<float>(i)});
  }
  sound.AddNoise(0.0f, 0.3f, 9000.0f, 0.08f, 0.08f, 23u);
  sound.Finish(kPeak);
  return sound.Samples();
}

// Two quick rising notes, bright and short.
std::vector<float> CoinCollect() {
  SoundBuffer sound(0.4f);
  sound.AddTone(
      0.0f, 0.09f,
      {.startHz = Note(14), .harmonics = kBell, .attack = 0.002f, .decay = 0.05f, .gain = 0.7f});
  sound.AddTone(0.07f, 0.33f,
                {.startHz = Note(19), .harmonics = kBell, .attack = 0.002f, .decay = 0.1f});
  sound.Finish(kPeak);
  return sound.Samples();
}

}  // namespace

std::vector<SoundEffect> SoundEffects() {
  return {
      {"hit", Hit()},
      {"win_dance", WinDance()},
      {"button_click", ButtonClick()},
      {"win", Win()},
      {"lose", Lose()},
      {"prize_coins", PrizeCoins()},
      {"coin_collect", CoinCollect()},
  };
}

std::vector<std::filesystem::path> WriteSounds(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> files;
  for (const SoundEffect& effect : SoundEffects()) {
    files.push_back(folder / (effect.name + ".wav"));
    WriteWav(files.back(), effect.samples, kSampleRate);
  }
  return files;
}

}  // namespace bonk::assetgen
