// Registered colliders or bodies in the order they joined. Leaving only marks the entry: a
// crowd whose members die every frame would otherwise search the whole list for each one.
// The list is compacted once half of it has left, so it stays in proportion to what is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace bonk {

// T offers IsRegistered() and RegistrationSerial(): the serial it was given when it joined.
template <class T>
class JoinOrder {
 public:
  void Join(T& item, std::uint64_t serial) { entries_.push_back(Entry{Ref<T>(item), serial}); }

  // One of the joined has left (unregistered, or joined again under a new serial).
  void Left() {
    if (++left_ * 2 > entries_.size()) {
      Compact();
    }
  }

  // Calls visit(ref) for each item still registered under the serial it joined with, in the
  // order they joined.
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const Entry& entry : entries_) {
      if (Stands(entry)) {
        visit(entry.ref);
      }
    }
  }

 private:
  struct Entry {
    Ref<T> ref;
    std::uint64_t serial = 0;
  };

  static bool Stands(const Entry& entry) {
    const T* item = entry.ref.Get();
    return item && item->IsRegistered() && item->RegistrationSerial() == entry.serial;
  }

  void Compact() {
    std::erase_if(entries_, [](const Entry& entry) { return !Stands(entry); });
    left_ = 0;
  }

  std::vector<Entry> entries_;
  std::size_t left_ = 0;
};

}  // namespace bonk
