// Small ids with a generation counter: a stale id resolves to nothing instead of freed memory.
#pragma once

#include <cstdint>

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
  static Object* Resolve(Handle handle);
  static std::size_t LiveCount();
};

}  // namespace bonk
