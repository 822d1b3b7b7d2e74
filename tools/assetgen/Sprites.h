// The UI's pictures: button and cell backgrounds, bars, panels, icons and the pictures of the
// shop's items, written as PNG files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bonk::assetgen {

// Writes every sprite into the folder (items in its "items" subfolder) and returns the files.
std::vector<std::filesystem::path> WriteSprites(const std::filesystem::path& folder);

}  // namespace bonk::assetgen
