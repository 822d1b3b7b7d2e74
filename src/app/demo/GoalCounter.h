// Demo: a trigger that counts the distinct crates that reach it.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bonk {

class GoalCounter : public Component {
 public:
  void OnTriggerStay(Collider& other) override;
  int Count() const { return static_cast<int>(seen_.size()); }

 private:
  std::vector<Handle> seen_;
};

}  // namespace bonk
