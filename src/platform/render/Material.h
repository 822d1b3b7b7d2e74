// How a surface looks: a colour that tints the vertex colours, and an optional texture.
// Materials are plain values; a renderer holds its own list of them.
#pragma once

#include <string>

#include "platform/core/FieldVisitor.h"
#include "platform/math/Color.h"

namespace bonk {

struct Material {
  std::string name;
  Color color = kWhite;
  AssetPath texture;

  void Fields(FieldVisitor& visitor);
  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace bonk
