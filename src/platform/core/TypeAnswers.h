// Yes-or-no answers remembered per concrete type, for the component casts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace bonk {

// Answers by concrete type, in a small open table keyed by the type's address: a game has
// few component types, and a general map pays a division and a node per lookup.
class TypeAnswers {
 public:
  // The remembered answer for type, or null when it was never asked.
  const bool* Find(const std::type_info* type) const {
    if (slots_.empty()) {
      return nullptr;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = Start(type, mask);; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.type == type) {
        return &slot.answer;
      }
      if (!slot.type) {
        return nullptr;
      }
    }
  }

  void Add(const std::type_info* type, bool answer) {
    // At most half full, so a search always meets an empty slot soon.
    if ((count_ + 1) * 2 > slots_.size()) {
      std::vector<Slot> old = std::move(slots_);
      slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
      for (const Slot& slot : old) {
        if (slot.type) {
          Put(slot);
        }
      }
    }
    Put(Slot{type, answer});
    ++count_;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    bool answer = false;
  };

  static std::size_t Start(const std::type_info* type, std::size_t mask) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & mask;
  }

  void Put(const Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = Start(slot.type, mask);
    while (slots_[at].type) {
      at = (at + 1) & mask;
    }
    slots_[at] = slot;
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace bonk
