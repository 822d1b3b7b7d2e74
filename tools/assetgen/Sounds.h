// The game's seven sound effects, synthesised: mono samples from -1 to 1 at kSampleRate.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Synth.h"

namespace bonk::assetgen {

struct SoundEffect {
  std::string name;
  std::vector<float> samples;
};

std::vector<SoundEffect> SoundEffects();

// Writes each effect as <name>.wav into the folder and returns the files.
std::vector<std::filesystem::path> WriteSounds(const std::filesystem::path& folder);

}  // namespace bonk::assetgen
