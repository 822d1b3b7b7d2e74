// Textures by asset path, each file read once with stb_image. A file that is missing or does
// not read is logged once and drawn as plain white, so a bad picture never stops the game.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/core/FieldVisitor.h"
#include "platform/render/gl/GlName.h"

namespace bonk {

struct GlTextureInfo {
  GLuint id = 0;
  int width = 1;
  int height = 1;
};

class GlTextureCache {
 public:
  GlTextureCache();

  const GlTextureInfo& Get(const AssetPath& asset);
  const GlTextureInfo& White() const { return white_; }
  // Uploads RGBA pixels, rows from the top, as a new texture.
  static GlName Upload(const unsigned char* rgba, int width, int height, bool mipmaps);
  // Uploads one byte a pixel, drawn as white with that byte for alpha: a quarter of the
  // memory of the same picture in RGBA.
  static GlName UploadCoverage(const unsigned char* coverage, int width, int height, bool mipmaps);

 private:
  struct Entry {
    GlName name;
    GlTextureInfo info;
  };

  GlName whiteName_;
  GlTextureInfo white_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace bonk
