/*
 * Answers geometry questions about a UI element by taking its UiFrame from FrameOf and passing the
 * question on; sibling order is passed to the object's Transform. Each query calls FrameOf again,
 * so a caller with several questions can take Frame once and ask that.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace bonk {

UiFrame RectTransform::Frame() const {
  return FrameOf(gameObject());
}

Rect RectTransform::LocalRect() const {
  return Frame().rect;
}

Rect RectTransform::ScreenRect() const {
  return Frame().ScreenBounds();
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  return Frame().ScreenCorners();
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  return Frame().Contains(screen);
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
  return Frame().ToLocal(screen, local);
}

Canvas* RectTransform::OwningCanvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

void RectTransform::Stretch() {
  // With the anchors on opposite corners of the parent, a zero sizeDelta means the parent's own
  // size. The pivot can stay as it is: at a zero anchoredPosition it sits at the same fraction of
  // both rectangles.
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

int RectTransform::SiblingIndex() const {
  return transform().SiblingIndex();
}

void RectTransform::SetSiblingIndex(int index) {
  transform().SetSiblingIndex(index);
}

void RectTransform::SetAsFirstSibling() {
  transform().SetAsFirstSibling();
}

void RectTransform::SetAsLastSibling() {
  transform().SetAsLastSibling();
}

void RectTransform::Fields(FieldVisitor& visitor) {
  visitor.Field("anchorMin", anchorMin);
  visitor.Field("anchorMax", anchorMax);
  visitor.Field("pivot", pivot);
  visitor.Field("anchoredPosition", anchoredPosition);
  visitor.Field("sizeDelta", sizeDelta);
}

}  // namespace bonk
