// Small ids with a generation counter: a stale id resolves to nothing instead of freed memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bonk {

class Object;

struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued: a default Handle is null

  bool IsNull() const { return generation == 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

// Process-wide table of live engine objects, used only from the main thread.
class HandleTable {
 public:
  static Handle Acquire(Object* object);
  static void Release(Handle handle);
  // Every Ref goes through here, many times a frame: kept inline.
  static Object* Resolve(Handle handle) {
    if (handle.index >= slots_.size()) {
      return nullptr;
    }
    const Slot& slot = slots_[handle.index];
    // A null handle has generation 0, which no slot ever holds.
    return slot.generation == handle.generation ? slot.object : nullptr;
  }
  static std::size_t LiveCount() { return live_; }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };

  inline static std::vector<Slot> slots_;
  inline static std::vector<std::uint32_t> freeSlots_;
  inline static std::size_t live_ = 0;
};

}  // namespace bonk
