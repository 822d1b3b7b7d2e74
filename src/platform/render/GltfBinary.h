// The two chunks of a binary glTF (.glb) file: its JSON and its optional binary buffer.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace bonk {

struct GltfBinary {
  std::string_view json;
  // Empty when the file has no binary chunk.
  std::span<const unsigned char> buffer;
  bool hasBuffer = false;

  // Views into bytes, which must outlive them. Throws GltfFormatError when the header or a
  // chunk is damaged.
  static GltfBinary Split(std::span<const unsigned char> bytes);
};

}  // namespace bonk
