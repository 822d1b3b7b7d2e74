/*
 * Turns picture files into GL textures kept by path, with a white pixel as the answer for an empty
 * path or a failed load. Get resolves the path, decodes to RGBA, uploads and stores the result.
 * Upload and UploadCoverage share UploadPixels and hand the new texture to the caller to own. The
 * constructor uploads the white pixel, so a context must be current by then.
 */
#include "platform/render/gl/GlTextureCache.h"

#include <stb_image.h>

#include <array>
#include <exception>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/AssetPaths.h"

namespace bonk {
namespace {

// Lets unique_ptr free the pixels on each way out of Get, an exception included.
struct StbiFree {
  void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

GlTextureCache::GlTextureCache() {
  constexpr std::array<unsigned char, 4> kWhitePixel = {255, 255, 255, 255};
  // Shaders multiply by the texture colour, so white leaves it unchanged and untextured drawing
  // needs no shader of its own.
  whiteName_ = Upload(kWhitePixel.data(), 1, 1, false);
  white_ = {whiteName_.Id(), 1, 1};
}

namespace {

GlName UploadPixels(const unsigned char* pixels, GLint format, GLenum layout, int width, int height,
                    bool mipmaps) {
  GlName texture = GlName::NewTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  // By default GL expects rows padded to 4 bytes: a coverage row 5 pixels wide would be read as 8
  // bytes and the picture would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, GL_UNSIGNED_BYTE, pixels);
  // A mipmap filter on a texture without mipmaps makes it incomplete, and it would not sample
  // properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  return texture;
}

}  // namespace

GlName GlTextureCache::Upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
  return UploadPixels(rgba, GL_RGBA8, GL_RGBA, width, height, mipmaps);
}

GlName GlTextureCache::UploadCoverage(const unsigned char* coverage, int width, int height,
                                      bool mipmaps) {
  // UploadPixels leaves the new texture bound, so the swizzle calls below apply to it.
  GlName texture = UploadPixels(coverage, GL_R8, GL_RED, width, height, mipmaps);
  // Read as white with the coverage for alpha, as an RGBA picture of it would be.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  return texture;
}

const GlTextureInfo& GlTextureCache::Get(const AssetPath& asset) {
  if (asset.IsEmpty()) {
    return white_;
  }
  const auto found = entries_.find(asset.path);
  if (found != entries_.end()) {
    // An entry without a name is an earlier failure; it gives white without reading the file or
    // logging again.
    return found->second.name ? found->second.info : white_;
  }
  // Inserted before loading, so a failure on any path below leaves the empty entry that stops a
  // retry.
  Entry& entry = entries_[asset.path];
  try {
    const std::string file = AssetPaths::Resolve(asset).string();
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, as Upload expects;
    // channels receives the file's own count.
    const std::unique_ptr<unsigned char, StbiFree> pixels(
        stbi_load(file.c_str(), &width, &height, &channels, 4));
    if (!pixels) {
      Log::Error("Texture {}: cannot read {}: {}", asset.path, file, stbi_failure_reason());
      return white_;
    }
    entry.name = Upload(pixels.get(), width, height, true);
    entry.info = {entry.name.Id(), width, height};
    // References into an unordered_map survive later insertions, so this stays valid as more
    // textures load.
    return entry.info;
  } catch (const std::exception& error) {
    Log::Error("Texture {}: {}", asset.path, error.what());
    return white_;
  }
}

}  // namespace bonk
