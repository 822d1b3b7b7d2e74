// The game keeps many small objects and every frame visits most of them; a big crowd spread
// over 4 KiB pages spends a good part of its frame translating addresses. Backing the heap
// with 2 MiB pages where the system allows it cuts that.
#pragma once

#include <cstddef>

namespace bonk {

// Address space the heap grows by at once; only what is touched becomes resident.
constexpr std::size_t kLargePageHeapReserve = std::size_t{512} << 20;

// Grows the main heap by reserveBytes at once and asks the kernel to back it with large
// pages. Call first thing in main, before the heap has grown. Returns false and changes
// nothing the program relies on where the heap is not the C library's (sanitizers, other
// systems).
bool UseLargePagesForHeap(std::size_t reserveBytes = kLargePageHeapReserve);

}  // namespace bonk
