/*
 * Gives layout groups their shared arithmetic: which children take part, the padded area, the
 * aligned corner of a block, and a child's rectangle written as anchors. All positions are in the
 * group's own frame, y up.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bonk {

void Padding::Fields(FieldVisitor& visitor) {
  visitor.Field("left", left);
  visitor.Field("right", right);
  visitor.Field("top", top);
  visitor.Field("bottom", bottom);
}

void LayoutGroup::Fields(FieldVisitor& visitor) {
  visitor.Field("padding", padding);
  visitor.Field("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> children;
  for (Transform* child : transform().Children()) {
    GameObject& object = child->gameObject();
    if (!object.ActiveSelf() || object.IsDestroying()) {
      continue;
    }
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
      children.push_back(rect);
    }
  }
  return children;
}

Rect LayoutGroup::ContentArea() const {
  const Rect rect = FrameOf(gameObject()).rect;
  const glm::vec2 min = rect.min + glm::vec2(padding.left, padding.bottom);
  const glm::vec2 size =
      rect.size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
  return {min, size};
}

glm::vec2 LayoutGroup::BlockLowerLeft(glm::vec2 blockSize) const {
  const Rect area = ContentArea();
  // The slack is shared out by the alignment: a factor of 0.5 puts a 100-wide block 100 from the
  // left of a 300-wide area. A block larger than the area has negative slack and overhangs.
  return area.min + (area.size - blockSize) * AlignmentFactors(childAlignment);
}

void LayoutGroup::Place(RectTransform& child, const Rect& rect) const {
  const Rect own = FrameOf(gameObject()).rect;
  const glm::vec2 topLeft(own.min.x, own.Max().y);
  child.anchorMin = glm::vec2(0.0f, 1.0f);
  child.anchorMax = glm::vec2(0.0f, 1.0f);
  child.sizeDelta = rect.size;
  // With both anchors on one point, sizeDelta is the whole size and this is the pivot's offset
  // from the top-left corner.
  child.anchoredPosition = rect.min + rect.size * child.pivot - topLeft;
}

}  // namespace bonk
