// What an autoplay run prints: one line per finished level and a summary line.
#pragma once

#include <span>
#include <string>

#include "app/AppOptions.h"
#include "app/AutoplayDriver.h"

namespace bonk {

// Frames an autoplay run may take: --frames when given, else ten simulated minutes a level.
long AutoplayFrameCap(const AppOptions& options);
std::string FormatAutoplayLevel(const AutoplayLevelResult& result);
// wanted is the number of levels asked for; fewer finished means the frame cap ended the run.
std::string FormatAutoplaySummary(std::span<const AutoplayLevelResult> results, int wanted,
                                  double simulated);

}  // namespace bonk
