/*
 * Copies the framebuffer into a Picture with its rows turned over, the order that At and WritePng
 * work with.
 */
#include "platform/render/gl/PixelCapture.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace bonk {

// Nothing checks the range, so x and y must lie inside the picture. At width 10, pixel (3, 2)
// starts at byte (2 * 10 + 3) * 4 = 92.
glm::u8vec4 Picture::At(int x, int y) const {
  const std::size_t offset = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                             4;
  return {rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
}

Picture ReadPixels(int width, int height) {
  Picture picture{width, height, {}};
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  // Rows must follow one another without padding, as the buffer has no room for it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; files and people from the top.
  picture.rgba.resize(bottomUp.size());
  // With height 3, row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
  for (int y = 0; y < height; ++y) {
    std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  return picture;
}

void WritePng(const std::filesystem::path& file, const Picture& picture) {
  const std::string name = file.string();
  const int ok = stbi_write_png(name.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4);
  // The writer reports failure by returning 0.
  if (ok == 0) {
    throw std::runtime_error(fmt::format("cannot write the picture {}", name));
  }
}

}  // namespace bonk
