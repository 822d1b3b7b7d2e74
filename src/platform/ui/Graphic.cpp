/*
 * Finds the rectangle afresh at each call and exposes the settings as fields; the tint is not
 * among them, being runtime state.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bonk {

RectTransform* Graphic::Rect() const {
  return gameObject().GetComponent<RectTransform>();
}

void Graphic::Fields(FieldVisitor& visitor) {
  visitor.Field("color", color);
  visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace bonk
