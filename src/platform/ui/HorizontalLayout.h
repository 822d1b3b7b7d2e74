// Children in a row, left to right, each keeping its own size, `spacing` apart.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace bonk {

class HorizontalLayout : public LayoutGroup {
 public:
  float spacing = 0.0f;

  void ApplyLayout() override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
