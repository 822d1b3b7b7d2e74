/*
 * Passes each message to spdlog, when the console is on, and then to the listeners in the order
 * they were added, all within the call to Write.
 */
#include "platform/core/Log.h"

#include <spdlog/spdlog.h>

#include <utility>
#include <vector>

namespace bonk {
namespace {

struct LogState {
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  bool console = true;
};

// Built on first use, so a static initialiser in another source file can already log.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (state.console) {
    switch (level) {
      case LogLevel::Info:
        spdlog::info("{}", message);
        break;
      case LogLevel::Warning:
        spdlog::warn("{}", message);
        break;
      case LogLevel::Error:
        spdlog::error("{}", message);
        break;
    }
  }
  // A copy, so that a listener may remove itself.
  const auto listeners = state.listeners;
  // A listener removed by an earlier one during this loop still hears this message; one added
  // meanwhile starts with the next.
  for (const auto& [id, listener] : listeners) {
    listener(level, message);
  }
}

int Log::AddListener(Listener listener) {
  LogState& state = State();
  const int id = state.nextId++;
  state.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& listeners = State().listeners;
  std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
  State().console = enabled;
}

}  // namespace bonk
