/*
 * Turns float samples into a complete mono WAV image in memory, then saves it in one write.
 * WavBytes sends the header and every sample through ByteWriter, which appends to the caller's
 * vector, so the order of calls is the file layout.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace bonk::assetgen {
namespace {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  void Tag(std::string_view tag) {
    for (const char c : tag) {
      bytes_.push_back(static_cast<std::uint8_t>(c));
    }
  }
  void U16(std::uint16_t value) { Little(value, 2); }
  void U32(std::uint32_t value) { Little(value, 4); }

 private:
  // Lowest byte first, as RIFF requires whatever the host's byte order: 0x1234 with count 2 gives
  // 34 12.
  void Little(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      bytes_.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
    }
  }

  std::vector<std::uint8_t>& bytes_;
};

}  // namespace

std::vector<std::uint8_t> WavBytes(std::span<const float> samples, int sampleRate) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBytesPerSample = 2;
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  ByteWriter out(bytes);
  out.Tag("RIFF");
  // Counts what follows this field, so the 44-byte header less 8: 100 samples give 200 data bytes
  // and 236 here.
  out.U32(36 + dataBytes);
  out.Tag("WAVE");
  out.Tag("fmt ");
  out.U32(16);
  out.U16(1);  // integer PCM
  out.U16(kChannels);
  out.U32(rate);
  out.U32(rate * kChannels * kBytesPerSample);
  out.U16(kChannels * kBytesPerSample);
  out.U16(16);
  out.Tag("data");
  out.U32(dataBytes);
  for (const float sample : samples) {
    // Scaling by 32767 keeps both ends within 16 bits: -1 becomes -32767, 0.5 becomes 16384.
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    out.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }
  return bytes;
}

void WriteWav(const std::filesystem::path& file, std::span<const float> samples, int sampleRate) {
  const std::vector<std::uint8_t> bytes = WavBytes(samples, sampleRate);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream failed, so this check covers it too.
  if (!out) {
    throw std::runtime_error("cannot write the sound " + file.string());
  }
}

}  // namespace bonk::assetgen
