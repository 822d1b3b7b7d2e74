// Where the preference store's log lines go: spdlog unless the engine routes them elsewhere.
#pragma once

#include <functional>
#include <string_view>

namespace bonk {

class PrefsLog {
 public:
  enum class Level { kInfo, kError };
  using Sink = std::function<void(Level, std::string_view)>;

  // An empty sink restores the default (spdlog).
  static void SetSink(Sink sink);
  static void Info(std::string_view message);
  static void Error(std::string_view message);
};

}  // namespace bonk
