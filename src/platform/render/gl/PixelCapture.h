// Reads back what was drawn and writes it as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <vector>

namespace bonk {

// RGBA pixels with the top row first, as image files store them.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // x from the left, y from the top.
  glm::u8vec4 At(int x, int y) const;
};

// The bound framebuffer's pixels in the given size, from the bottom-left corner.
Picture ReadPixels(int width, int height);
// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const Picture& picture);

}  // namespace bonk
