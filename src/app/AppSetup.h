// Set-up every mode of the program shares: where assets are found and where the saved game
// lives, and the store's log lines joining the engine log.
#pragma once

#include <filesystem>

#include "app/AppOptions.h"

namespace bonk {

// Generated models, sprites and sounds sit beside the program; hand-made assets in the source.
void AddAssetRoots();
// Routes the preference store's log lines into the engine log.
void RoutePrefsLog();
// The store file in --data-dir or the user's data folder, the folder created if missing.
std::filesystem::path PreferenceFile(const AppOptions& options);

}  // namespace bonk
