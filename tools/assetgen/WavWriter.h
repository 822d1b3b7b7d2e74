// Sound files as the game loads them: 16-bit mono PCM WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace bonk::assetgen {

// Samples from -1 to 1; anything beyond is clipped.
std::vector<std::uint8_t> WavBytes(std::span<const float> samples, int sampleRate);
// Throws std::runtime_error naming the file when it cannot be written.
void WriteWav(const std::filesystem::path& file, std::span<const float> samples, int sampleRate);

}  // namespace bonk::assetgen
