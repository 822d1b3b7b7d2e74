// The screen rectangle of a UI element, placed in its parent's rectangle:
//   the anchors pick two points of the parent (as fractions of its size), the rectangle's size
//   is their distance plus sizeDelta, and its pivot sits at anchoredPosition from the point
//   between the anchors that the pivot picks.
// Units are the canvas's. The object's Transform adds its turn about z and its scale, about
// the pivot; its local position is not used: anchoredPosition is the element's position.
#pragma once

#include <array>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiFrame.h"

namespace bonk {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // In the element's own frame (the pivot at the origin), canvas units.
  Rect LocalRect() const;
  glm::vec2 Size() const { return LocalRect().size; }

  // Screen pixels from the bottom-left corner.
  Rect ScreenRect() const;
  std::array<glm::vec2, 4> ScreenCorners() const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
  // The point of the element's own frame shown at a screen point; false when it is squashed
  // flat.
  bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
  UiFrame Frame() const;

  // The canvas this element lays out in; null outside any canvas.
  Canvas* OwningCanvas() const;

  // Stretches over the whole parent: anchors (0, 0) to (1, 1), no offsets.
  void Stretch();

  // Draw and hit order among siblings (later on top), kept by the Transform.
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
