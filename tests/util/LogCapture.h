// Collects the debug log lines written while it lives.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace bonk::test {

class LogCapture {
 public:
  LogCapture() {
    // The listener keeps the this pointer, so the object must stay at its address until the
    // destructor removes the listener; the deleted copy operations also rule out moving. The text
    // is copied into a string and outlives the call.
    id_ = Log::AddListener(
        [this](LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
  }
  ~LogCapture() { Log::RemoveListener(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> found;
    for (const auto& [lineLevel, text] : lines) {
      if (lineLevel == level) {
        found.push_back(text);
      }
    }
    return found;
  }

  // Holds the lines of all levels in the order written.
  std::vector<std::pair<LogLevel, std::string>> lines;

 private:
  int id_ = 0;
};

}  // namespace bonk::test
