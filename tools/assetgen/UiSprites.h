// The UI's own pictures, painted from flat shapes. Most are white so that one sprite serves
// every tint; the coin and the icon buttons carry their own colours.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SpriteCanvas.h"

namespace bonk::assetgen {

struct UiSprite {
  std::string name;
  std::function<SpriteCanvas()> paint;
};

std::vector<UiSprite> UiSprites();

// A white rounded button with a darker lip along its bottom edge and a soft shadow.
SpriteCanvas ButtonSprite(int width, int height, float cornerShare);

}  // namespace bonk::assetgen
