/*
 * Settles the number of columns first, derives the rows from it, then aligns the whole block in
 * the content area and fills it cell by cell. Children take the cell size whatever their own size,
 * and a last row that is not full stays at the left of the block.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace bonk {
namespace {

constexpr std::array<std::string_view, 3> kConstraintNames = {"Flexible", "FixedColumnCount",
                                                              "FixedRowCount"};

// Rounds up for a of 0 or more and positive b: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

}  // namespace

std::span<const std::string_view> EnumNames(GridConstraint) {
  return kConstraintNames;
}

int GridLayout::ColumnCount(int childCount) const {
  const int count = std::max(constraintCount, 1);
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      return count;
    case GridConstraint::FixedRowCount:
      return std::max(CeilDiv(childCount, count), 1);
    case GridConstraint::Flexible:
      break;
  }
  const float width = ContentArea().size.x;
  const float step = cellSize.x + spacing.x;
  // Cells that do not advance to the right cannot be counted by division, so all children go in
  // one row.
  if (step <= 0.0f) {
    return std::max(childCount, 1);
  }
  // A cell fits when its left edge and width fit; the spacing after the last one need not.
  const int fits = static_cast<int>(std::floor((width + spacing.x) / step + 1e-4f));
  // For width 320, cells of 100 and spacing 10, 330 / 110 gives 3; the small addition keeps
  // rounding from turning an exact fit into 2. At least one column keeps the row division valid,
  // and no more columns than children keeps empty cells out of the aligned block.
  return std::clamp(fits, 1, std::max(childCount, 1));
}

void GridLayout::ApplyLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  if (children.empty()) {
    return;
  }
  const int count = static_cast<int>(children.size());
  const int columns = ColumnCount(count);
  const int rows = CeilDiv(count, columns);
  const glm::vec2 block(
      static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
      static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  const glm::vec2 lowerLeft = BlockLowerLeft(block);
  const float top = lowerLeft.y + block.y;
  for (int i = 0; i < count; ++i) {
    const float column = static_cast<float>(i % columns);
    const float row = static_cast<float>(i / columns);
    // Rows go down from the top while y grows upwards, so the cell height is subtracted to reach
    // the lower-left corner.
    const glm::vec2 min(lowerLeft.x + column * (cellSize.x + spacing.x),
                        top - row * (cellSize.y + spacing.y) - cellSize.y);
    Place(*children[static_cast<std::size_t>(i)], Rect{min, cellSize});
  }
}

void GridLayout::Fields(FieldVisitor& visitor) {
  LayoutGroup::Fields(visitor);
  visitor.Field("cellSize", cellSize);
  visitor.Field("spacing", spacing);
  visitor.Field("constraint", constraint);
  visitor.Field("constraintCount", constraintCount);
}

}  // namespace bonk
