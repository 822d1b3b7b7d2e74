// The geometry of one place in a UI tree: its rectangle in its own units (the pivot at the
// origin) and the map from those units to screen pixels. A canvas's frame is the screen in
// canvas units; a RectTransform's frame sits in its parent's by its anchors, pivot, anchored
// position, and the object's own turn about z and scale; an object without a RectTransform
// inside a UI tree just fills its parent.
#pragma once

#include <array>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/ui/Rect.h"

namespace bonk {

class Canvas;
class GameObject;
class RectTransform;

struct UiFrame {
  // Homogeneous 2D: screen = toScreen * (local, 1).
  glm::mat3 toScreen{1.0f};
  Rect rect;

  glm::vec2 ToScreen(glm::vec2 local) const;
  // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left of the rectangle.
  std::array<glm::vec2, 4> ScreenCorners() const;
  // The smallest axis-aligned screen rectangle around the corners; the rectangle itself when
  // nothing on the way is turned.
  Rect ScreenBounds() const;
  // False when the rectangle is squashed flat (a zero scale) and shows nowhere.
  bool ToLocal(glm::vec2 screen, glm::vec2& local) const;
  bool Contains(glm::vec2 screen) const;
  // Screen pixels per local unit along the local x axis.
  float Scale() const;
};

// The frame of an object, worked out from its parents up to the nearest canvas (or the screen
// at one pixel per unit when there is no canvas above it).
UiFrame FrameOf(const GameObject& object);
// The same frame from the parent's, for walks down a tree that already know it.
UiFrame FrameIn(const GameObject& object, const UiFrame& parentFrame);
// The two steps of those walks: a canvas's frame, and a rectangle's in its parent's.
UiFrame CanvasFrame(const Canvas& canvas);
UiFrame RectFrame(const UiFrame& parent, const RectTransform& rect);

}  // namespace bonk
