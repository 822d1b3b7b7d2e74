/*
 * Measures all children first, because the block's total width and tallest child decide where the
 * row starts, then places them at the sizes measured.
 */
#include "platform/ui/HorizontalLayout.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace bonk {

void HorizontalLayout::ApplyLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) {
    return;
  }
  std::vector<glm::vec2> sizes;
  // The count is unsigned, so the return for an empty list must come before this subtraction.
  glm::vec2 block(spacing * static_cast<float>(children.size() - 1), 0.0f);
  for (const RectTransform* child : children) {
    sizes.push_back(child->Size());
    block.x += sizes.back().x;
    block.y = std::max(block.y, sizes.back().y);
  }
  const glm::vec2 lowerLeft = BlockLowerLeft(block);
  const float across = AlignmentFactors(childAlignment).y;
  float x = lowerLeft.x;
  for (std::size_t i = 0; i < children.size(); ++i) {
    // In a block 100 high, a child 40 high sits 60 up for upper alignments, 30 for middle and 0
    // for lower.
    const float y = lowerLeft.y + (block.y - sizes[i].y) * across;
    Place(*children[i], Rect{{x, y}, sizes[i]});
    x += sizes[i].x + spacing;
  }
}

void HorizontalLayout::Fields(FieldVisitor& visitor) {
  LayoutGroup::Fields(visitor);
  visitor.Field("spacing", spacing);
}

}  // namespace bonk
