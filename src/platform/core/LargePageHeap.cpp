#include "platform/core/LargePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace bonk {
namespace {

// Blocks below this come from the heap rather than a mapping of their own, as the C library's
// own threshold settles on over time.
constexpr int kOwnMappingFrom = 32 << 20;

std::uintptr_t HeapEnd() {
  return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

}  // namespace

bool UseLargePagesForHeap(std::size_t reserveBytes) {
  constexpr std::size_t kLargest = std::numeric_limits<int>::max() / 2;
  if (reserveBytes == 0 || reserveBytes > kLargest) {
    return false;
  }
  const int reserve = static_cast<int>(reserveBytes);
  // Freed room at the top stays: giving it back and growing again would lose the advice.
  if (mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom) == 0 || mallopt(M_TOP_PAD, reserve) == 0 ||
      mallopt(M_TRIM_THRESHOLD, 2 * reserve) == 0) {
    return false;
  }
  const std::uintptr_t before = HeapEnd();
  // A block larger than the free top makes the heap grow, by the whole reserve at once.
  void* volatile probe = std::malloc(1 << 20);
  std::free(probe);
  const std::uintptr_t after = HeapEnd();
  if (after <= before) {
    return false;
  }
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = before & ~(page - 1);
  return madvise(reinterpret_cast<void*>(begin), after - begin, MADV_HUGEPAGE) == 0;
}

}  // namespace bonk
