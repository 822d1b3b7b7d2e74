#include "platform/physics/PairKeySet.h"

#include <algorithm>
#include <bit>

namespace bonk {
namespace {

constexpr std::size_t kSmallestTable = 16;

std::size_t HashOf(const PairKeySet::Key& key) {
  std::uint64_t h = key.first * 0x9E3779B97F4A7C15ULL ^ key.second * 0xC2B2AE3D27D4EB4FULL;
  h ^= h >> 32;
  return static_cast<std::size_t>(h);
}

}  // namespace

void PairKeySet::Reset(std::size_t count) {
  // At most half full, so that probes stay short and always end.
  const std::size_t wanted = std::bit_ceil(std::max(count * 2, kSmallestTable));
  if (wanted > slots_.size()) {
    slots_.assign(wanted, Slot{});
    stamp_ = 0;
  }
  mask_ = slots_.size() - 1;
  ++stamp_;
  if (stamp_ == 0) {
    // The stamps went all the way round: old ones could pass for the new one.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    stamp_ = 1;
  }
}

bool PairKeySet::Insert(const Key& key) {
  for (std::size_t at = HashOf(key) & mask_;; at = (at + 1) & mask_) {
    Slot& slot = slots_[at];
    if (slot.stamp != stamp_) {
      slot = Slot{key, stamp_};
      return true;
    }
    if (slot.key == key) {
      return false;
    }
  }
}

}  // namespace bonk
