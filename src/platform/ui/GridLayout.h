// Children in equal cells, row by row from the top-left. The number of columns follows from
// the constraint: as many as fit the width (Flexible), constraintCount columns, or
// constraintCount rows.
#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string_view>

#include "platform/ui/LayoutGroup.h"

namespace bonk {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

std::span<const std::string_view> EnumNames(GridConstraint);

class GridLayout : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  GridConstraint constraint = GridConstraint::Flexible;
  // Below 1 counts as 1.
  int constraintCount = 2;

  // For this many children.
  int ColumnCount(int childCount) const;

  void ApplyLayout() override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
