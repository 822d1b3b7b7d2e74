// Demo: drops copies of a crate template from above at a steady pace.
#pragma once

#include "platform/core/Component.h"

namespace bonk {

class CrateDropper : public Component {
 public:
  Ref<GameObject> crate;
  float interval = 0.5f;
  int count = 10;
  float spread = 1.0f;

  void Fields(FieldVisitor& v) override;
  void OnFirstFrame() override;
  int Dropped() const { return dropped_; }

 private:
  Routine DropCrates();
  int dropped_ = 0;
};

}  // namespace bonk
