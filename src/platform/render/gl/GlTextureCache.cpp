#include "platform/render/gl/GlTextureCache.h"

#include <stb_image.h>

#include <array>
#include <exception>
#include <memory>

#include "platform/core/Log.h"
#include "platform/render/AssetPaths.h"

namespace bonk {
namespace {

struct StbiFree {
  void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

GlTextureCache::GlTextureCache() {
  constexpr std::array<unsigned char, 4> kWhitePixel = {255, 255, 255, 255};
  whiteName_ = Upload(kWhitePixel.data(), 1, 1, false);
  white_ = {whiteName_.Id(), 1, 1};
}

GlName GlTextureCache::Upload(const unsigned char* rgba, int width, int height, bool mipmaps) {
  GlName texture = GlName::NewTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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

const GlTextureInfo& GlTextureCache::Get(const AssetPath& asset) {
  if (asset.IsEmpty()) {
    return white_;
  }
  const auto found = entries_.find(asset.path);
  if (found != entries_.end()) {
    return found->second.name ? found->second.info : white_;
  }
  Entry& entry = entries_[asset.path];
  try {
    const std::string file = AssetPaths::Resolve(asset).string();
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, StbiFree> pixels(
        stbi_load(file.c_str(), &width, &height, &channels, 4));
    if (!pixels) {
      Log::Error("Texture {}: cannot read {}: {}", asset.path, file, stbi_failure_reason());
      return white_;
    }
    entry.name = Upload(pixels.get(), width, height, true);
    entry.info = {entry.name.Id(), width, height};
    return entry.info;
  } catch (const std::exception& error) {
    Log::Error("Texture {}: {}", asset.path, error.what());
    return white_;
  }
}

}  // namespace bonk
