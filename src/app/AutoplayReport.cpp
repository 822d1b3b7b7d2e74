/*
 * Turns the options and the bot's results into a frame limit and printable text, without printing
 * anything itself.
 */
#include "app/AutoplayReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace bonk {
namespace {

constexpr double kSecondsPerLevel = 600.0;

}  // namespace

long AutoplayFrameCap(const AppOptions& options) {
  if (options.framesGiven) {
    return options.frames;
  }
  const double seconds = kSecondsPerLevel * std::max(options.levels, 1);
  // Rounded up so that a partial frame still counts: two levels at a dt of 0.0625 give 1200 /
  // 0.0625 = 19200 frames.
  return static_cast<long>(std::ceil(seconds / static_cast<double>(options.dt)));
}

std::string FormatAutoplayLevel(const AutoplayLevelResult& result) {
  return fmt::format("level={} result={} simulated={:.2f}s coins={}", result.level,
                     result.won ? "won" : "lost", result.seconds, result.coins);
}

std::string FormatAutoplaySummary(std::span<const AutoplayLevelResult> results, int wanted,
                                  double simulated) {
  const auto won = std::count_if(results.begin(), results.end(),
                                 [](const AutoplayLevelResult& result) { return result.won; });
  // Each result holds a running total, so the last one is taken rather than a sum; no results give
  // 0.
  const int coins = results.empty() ? 0 : results.back().coins;
  const auto finished = static_cast<long>(results.size());
  return fmt::format("autoplay levels={}/{} won={} lost={} simulated={:.2f}s coins={}{}", finished,
                     wanted, won, finished - won, simulated, coins,
                     finished < wanted ? " (frame cap reached)" : "");
}

}  // namespace bonk
