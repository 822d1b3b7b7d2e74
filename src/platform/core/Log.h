// The debug log. Lines go to spdlog; tests and tools can listen to them as well.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace bonk {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view message);

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Console output can be silenced for benchmarks and bots; listeners still hear everything.
  static void SetConsoleEnabled(bool enabled);
};

}  // namespace bonk
