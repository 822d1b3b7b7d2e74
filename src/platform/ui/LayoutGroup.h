// Places the active children of its object in a pattern (a row, a column, a grid) inside the
// object's rectangle less the padding. Children without a RectTransform, and inactive ones,
// take no place. The UI system lays out every frame, parents before children; code that must
// read positions at once can call ApplyLayout itself.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Rect.h"

namespace bonk {

class RectTransform;

// Canvas units inside the group's edges.
struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  void Fields(FieldVisitor& visitor);
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  // Where the block of children sits when it is smaller than the group.
  Alignment childAlignment = Alignment::UpperLeft;

  virtual void ApplyLayout() = 0;

  void Fields(FieldVisitor& visitor) override;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // The group's own rectangle less the padding, in its own frame.
  Rect ContentArea() const;
  // The corner of a block of this size that the alignment puts in the content area.
  glm::vec2 BlockLowerLeft(glm::vec2 blockSize) const;
  // Pins the child to the group's top-left corner and gives it this rectangle (in the group's
  // frame), keeping its pivot.
  void Place(RectTransform& child, const Rect& rect) const;
};

}  // namespace bonk
