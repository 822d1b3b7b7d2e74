/*
 * Gives each object a slot in the table and takes it back on release, moving the slot's generation
 * on so that handles kept from before stop resolving.
 */
#include "platform/core/Handle.h"

namespace bonk {

Handle HandleTable::Acquire(Object* object) {
  std::uint32_t index;
  if (freeSlots_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Slot& slot = slots_[index];
  slot.object = object;
  ++live_;
  return Handle{index, slot.generation};
}

void HandleTable::Release(Handle handle) {
  if (handle.IsNull() || handle.index >= slots_.size()) {
    return;
  }
  Slot& slot = slots_[handle.index];
  // A second release of the same handle stops here, because the first one changed the generation.
  if (slot.generation != handle.generation) {
    return;
  }
  slot.object = nullptr;
  // Skip 0 on wrap-around so that no live handle ever looks null.
  slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
  freeSlots_.push_back(handle.index);
  --live_;
}

}  // namespace bonk
