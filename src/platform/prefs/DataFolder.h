// Where the game keeps the player's files on the desktop, following the XDG base folders.
#pragma once

#include <filesystem>
#include <string_view>

namespace bonk {

inline constexpr std::string_view kPreferenceFileName = "prefs.sqlite";

// $XDG_DATA_HOME/<appFolder>/, or $HOME/.local/share/<appFolder>/ when XDG_DATA_HOME is unset,
// empty or relative. Creates the folder. Throws std::runtime_error when neither variable
// gives a place, and std::filesystem::filesystem_error when the folder cannot be created.
std::filesystem::path DefaultDataFolder(std::string_view appFolder);

}  // namespace bonk
