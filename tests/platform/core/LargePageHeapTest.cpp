// The heap set up for large pages: what the heap grows into afterwards lies in a mapping the
// kernel has marked for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/LargePageHeap.h"

namespace bonk {
namespace {

// The VmFlags line of the mapping in /proc/self/smaps that holds address, or "" if none does.
std::string FlagsOfMappingAt(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= address && address < to;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

TEST(LargePageHeapTest, NewRoomLiesInAMappingMarkedForLargePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator does not use the C library's heap";
#endif
  ASSERT_TRUE(UseLargePagesForHeap(64 << 20));
  // Larger than any free block left by the test runner, so it comes from the top of the heap;
  // its start may still lie in the old room just below the new.
  constexpr std::size_t kBlock = 8 << 20;
  const auto block = std::make_unique<char[]>(kBlock);
  const std::string flags =
      FlagsOfMappingAt(reinterpret_cast<std::uintptr_t>(block.get()) + kBlock - 1);
  ASSERT_FALSE(flags.empty()) << "no mapping holds the block";
  // "hg": the mapping was advised to use huge pages.
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}

TEST(LargePageHeapTest, RefusesAReserveItCannotPassOn) {
  EXPECT_FALSE(UseLargePagesForHeap(0));
  EXPECT_FALSE(UseLargePagesForHeap(std::size_t{1} << 40));
}

}  // namespace
}  // namespace bonk
