// Collects the preference store's log lines during one test, then restores the default log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsLog.h"

namespace bonk::test {

class LogCapture {
 public:
  LogCapture() {
    PrefsLog::SetSink([this](PrefsLog::Level level, std::string_view message) {
      (level == PrefsLog::Level::kError ? errors_ : infos_).emplace_back(message);
    });
  }
  ~LogCapture() { PrefsLog::SetSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
  std::vector<std::string> infos_;
};

}  // namespace bonk::test
