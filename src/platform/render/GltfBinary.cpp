/*
 * Checks the 12-byte header of a glb file, then reads the JSON chunk and, if bytes remain, the
 * binary chunk after it. Both results are views into the caller's bytes, so nothing is copied.
 * Offsets are tested against the length in the header, which is itself tested against the real
 * size first.
 */
#include "platform/render/GltfBinary.h"

#include <fmt/format.h>

#include <cstdint>

#include "platform/render/GltfJson.h"

namespace bonk {
namespace {

constexpr std::uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;

// Puts the word together low byte first, whatever the machine's own order. The caller must make
// sure that four bytes are there.
std::uint32_t ReadWord(std::span<const unsigned char> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

struct Chunk {
  std::uint32_t type = 0;
  std::span<const unsigned char> data;
};

// The chunk at `at` within the file's first `length` bytes.
Chunk ReadChunk(std::span<const unsigned char> bytes, std::size_t at, std::size_t length,
                const char* name) {
  if (at + kChunkHeaderBytes > length) {
    throw GltfFormatError(fmt::format("glb {} chunk header is cut off", name));
  }
  const std::size_t size = ReadWord(bytes, at);
  const std::size_t start = at + kChunkHeaderBytes;
  // Compared by subtraction, which can't go below zero after the test above, so a huge size can't
  // wrap a sum.
  if (size > length - start) {
    throw GltfFormatError(
        fmt::format("glb {} chunk of {} bytes runs past the file's {} bytes", name, size, length));
  }
  return Chunk{ReadWord(bytes, at + 4), bytes.subspan(start, size)};
}

}  // namespace

GltfBinary GltfBinary::Split(std::span<const unsigned char> bytes) {
  // The size is tested first because the three header words are read without further checks.
  if (bytes.size() < kHeaderBytes || ReadWord(bytes, 0) != kMagic) {
    throw GltfFormatError("not a glb file (bad magic)");
  }
  if (const std::uint32_t version = ReadWord(bytes, 4); version != 2) {
    throw GltfFormatError(fmt::format("glb version {} is not 2", version));
  }
  const std::size_t length = ReadWord(bytes, 8);
  // The file may be longer than the header says; bytes past that length are ignored.
  if (length > bytes.size() || length < kHeaderBytes) {
    throw GltfFormatError(
        fmt::format("glb header says {} bytes, the file has {}", length, bytes.size()));
  }
  const Chunk json = ReadChunk(bytes, kHeaderBytes, length, "JSON");
  if (json.type != kJsonChunk) {
    throw GltfFormatError("glb first chunk is not JSON");
  }
  GltfBinary binary;
  binary.json = std::string_view(reinterpret_cast<const char*>(json.data.data()), json.data.size());
  // With 20 bytes of JSON this is 12 + 8 + 20 = 40, so a length of 40 means there is no second
  // chunk. A third chunk is never looked at.
  const std::size_t next = kHeaderBytes + kChunkHeaderBytes + json.data.size();
  if (next >= length) {
    return binary;
  }
  const Chunk buffer = ReadChunk(bytes, next, length, "BIN");
  if (buffer.type != kBinChunk) {
    throw GltfFormatError("glb second chunk is not BIN");
  }
  binary.buffer = buffer.data;
  binary.hasBuffer = true;
  return binary;
}

}  // namespace bonk
