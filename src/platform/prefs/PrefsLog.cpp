/*
 * Sends each log line to the installed sink, or to spdlog while none is set.
 */
#include "platform/prefs/PrefsLog.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace bonk {
namespace {

PrefsLog::Sink& CurrentSink() {
  static PrefsLog::Sink sink;
  return sink;
}

void Write(PrefsLog::Level level, std::string_view message) {
  const PrefsLog::Sink& sink = CurrentSink();
  if (sink) {
    sink(level, message);
    return;
  }
  if (level == PrefsLog::Level::kError) {
    // The message is an argument, not the format string, so braces in a path or an SQLite text
    // print unchanged.
    spdlog::error("{}", message);
  } else {
    spdlog::info("{}", message);
  }
}

}  // namespace

void PrefsLog::SetSink(Sink sink) {
  CurrentSink() = std::move(sink);
}

void PrefsLog::Info(std::string_view message) {
  Write(Level::kInfo, message);
}

void PrefsLog::Error(std::string_view message) {
  Write(Level::kError, message);
}

}  // namespace bonk
