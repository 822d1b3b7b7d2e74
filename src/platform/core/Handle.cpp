#include "platform/core/Handle.h"

#include <vector>

namespace bonk {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Table& GetTable() {
  static Table table;
  return table;
}

}  // namespace

Handle HandleTable::Acquire(Object* object) {
  Table& table = GetTable();
  std::uint32_t index;
  if (table.freeSlots.empty()) {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  } else {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  }
  Slot& slot = table.slots[index];
  slot.object = object;
  ++table.live;
  return Handle{index, slot.generation};
}

void HandleTable::Release(Handle handle) {
  Table& table = GetTable();
  if (handle.IsNull() || handle.index >= table.slots.size()) {
    return;
  }
  Slot& slot = table.slots[handle.index];
  if (slot.generation != handle.generation) {
    return;
  }
  slot.object = nullptr;
  // Skip 0 on wrap-around so that no live handle ever looks null.
  slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
  table.freeSlots.push_back(handle.index);
  --table.live;
}

Object* HandleTable::Resolve(Handle handle) {
  const Table& table = GetTable();
  if (handle.IsNull() || handle.index >= table.slots.size()) {
    return nullptr;
  }
  const Slot& slot = table.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

std::size_t HandleTable::LiveCount() {
  return GetTable().live;
}

}  // namespace bonk
