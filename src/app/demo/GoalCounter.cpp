/*
 * Filters trigger reports by tag, then by handle, so a crate that stays inside for many steps is
 * counted and logged once.
 */
#include "app/demo/GoalCounter.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace bonk {

void GoalCounter::OnTriggerStay(Collider& other) {
  const GameObject& crate = other.gameObject();
  if (!crate.CompareTag("Crate")) {
    return;
  }
  const Handle handle = crate.GetHandle();
  // Handles identify the object, not its name.
  if (std::find(seen_.begin(), seen_.end(), handle) != seen_.end()) {
    return;
  }
  seen_.push_back(handle);
  Log::Info("Crate {} reached the goal", seen_.size());
}

}  // namespace bonk
