// The root of a screen layout. Its rectangle is the whole screen, measured in canvas units:
// a reference resolution (1080 x 1920) scaled to the real screen, so that a layout made for
// the reference phone fits any screen. Elements are drawn and hit in hierarchy order, later
// siblings on top; canvases among themselves by sortingOrder, then hierarchy order.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace bonk {

enum class CanvasScaleMode {
  // Scales with the screen against referenceResolution, by matchWidthOrHeight.
  ScaleWithScreenSize,
  // scaleFactor screen pixels per canvas unit, whatever the screen.
  ConstantPixelSize,
};

std::span<const std::string_view> EnumNames(CanvasScaleMode);

class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 matches the screen's width to the reference width, 1 its height, in between a blend
  // (on a log scale, so that halving one side and doubling the other cancel out).
  float matchWidthOrHeight = 0.0f;
  // Used by ConstantPixelSize.
  float scaleFactor = 1.0f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The whole screen in canvas units, from (0, 0) at the bottom-left.
  Rect CanvasRect() const;

  void Fields(FieldVisitor& visitor) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace bonk
