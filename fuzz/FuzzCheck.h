// What a fuzzer does when the code under test breaks a promise: one line saying which, then an
// abort, so that libFuzzer keeps the input that did it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace bonk::fuzz {

[[noreturn]] inline void Fail(std::string_view broken, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %.*s%s%.*s\n", static_cast<int>(broken.size()),
               broken.data(), detail.empty() ? "" : ": ", static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline void Expect(bool kept, std::string_view promise, std::string_view detail = {}) {
  if (!kept) {
    Fail(promise, detail);
  }
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace bonk::fuzz
