// Children in a column, top to bottom, each keeping its own size, `spacing` apart.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace bonk {

class VerticalLayout : public LayoutGroup {
 public:
  float spacing = 0.0f;

  void ApplyLayout() override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
