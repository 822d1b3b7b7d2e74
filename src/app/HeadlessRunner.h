// Loads a scene and ticks it with a fixed frame time and seed, then prints a one-line summary.
#pragma once

#include "app/AppOptions.h"

namespace bonk {

int RunHeadless(const AppOptions& options);

}  // namespace bonk
