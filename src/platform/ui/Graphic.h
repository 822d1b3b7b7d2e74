// Something a canvas draws over its object's rectangle: an image or a label. It can take the
// pointer (raycastTarget), and a button or slider on it may tint it while pressed or disabled.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace bonk {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = kWhite;
  // Whether the pointer can hit it; a hit graphic blocks everything beneath it.
  bool raycastTarget = true;

  // The tint a selectable puts on it (white when none), multiplied into the drawn colour.
  Color Tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }
  Color DrawColor() const { return color * tint_; }

  // The rectangle of its own object; null when the object has none.
  RectTransform* Rect() const;

  void Fields(FieldVisitor& visitor) override;

 private:
  Color tint_ = kWhite;
};

}  // namespace bonk
