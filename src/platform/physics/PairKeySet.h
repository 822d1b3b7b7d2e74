// The pairs of colliders met so far in one pass over a step's contacts. Kept from step to
// step: emptying it costs nothing, and a lookup is one probe or a few, where sorting the
// step's finds to group them cost a sort of thousands every step in a crowd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bonk {

class PairKeySet {
 public:
  using Key = std::pair<std::uint64_t, std::uint64_t>;

  // Empties the set, with room for count keys.
  void Reset(std::size_t count);
  // True when key was not in the set yet; it is now. At most count keys since Reset.
  bool Insert(const Key& key);

 private:
  struct Slot {
    Key key{};
    std::uint32_t stamp = 0;  // the slot is taken when it holds the current stamp
  };

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::uint32_t stamp_ = 0;
};

}  // namespace bonk
