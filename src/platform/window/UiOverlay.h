// Draws the user interface over the world: every visible image (sprite or plain colour, cut
// to its fill: horizontal, vertical or radial) and label (rich text in the shipped font,
// wrapped and aligned in its rectangle), back to front as the UI system lists them.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/gl/ScreenOverlay.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/window/LabelLayout.h"

namespace bonk {

class Image;
class Label;
class World;

class UiOverlay final : public ScreenOverlay {
 public:
  explicit UiOverlay(World& world) : world_(world) {}
  void Draw(ScreenPainter& painter) override;

 private:
  void DrawImage(ScreenPainter& painter, const Image& image, const UiDrawItem& item);
  void DrawLabel(ScreenPainter& painter, const Label& label, const UiDrawItem& item);

  World& world_;
  std::vector<glm::vec2> points_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec2> shape_;
  LabelLayout layout_;
};

}  // namespace bonk
