/*
 * Stacks a layout group's children into one block, which the base class positions, then places
 * each child downwards from the block's top edge.
 */
#include "platform/ui/VerticalLayout.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace bonk {

void VerticalLayout::ApplyLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) {
    return;
  }
  std::vector<glm::vec2> sizes;
  // Two children have one gap: heights 10 and 20 with spacing 5 make a block 35 high. The early
  // return keeps size() - 1 from wrapping.
  glm::vec2 block(0.0f, spacing * static_cast<float>(children.size() - 1));
  for (const RectTransform* child : children) {
    sizes.push_back(child->Size());
    block.x = std::max(block.x, sizes.back().x);
    block.y += sizes.back().y;
  }
  const glm::vec2 lowerLeft = BlockLowerLeft(block);
  const float across = AlignmentFactors(childAlignment).x;
  float top = lowerLeft.y + block.y;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float x = lowerLeft.x + (block.x - sizes[i].x) * across;
    Place(*children[i], Rect{{x, top - sizes[i].y}, sizes[i]});
    top -= sizes[i].y + spacing;
  }
}

void VerticalLayout::Fields(FieldVisitor& visitor) {
  LayoutGroup::Fields(visitor);
  visitor.Field("spacing", spacing);
}

}  // namespace bonk
