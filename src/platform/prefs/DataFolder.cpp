#include "platform/prefs/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bonk {
namespace {

// An absolute path from the environment, or an empty path when the variable gives none.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    return {};
  }
  std::filesystem::path path(value);
  // Relative values are to be ignored; they would scatter files wherever the game was started.
  return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path DataHome() {
  const std::filesystem::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME");
  if (!xdg.empty()) {
    return xdg;
  }
  const std::filesystem::path home = AbsoluteFromEnvironment("HOME");
  if (!home.empty()) {
    return home / ".local" / "share";
  }
  throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set to a path");
}

}  // namespace

std::filesystem::path DefaultDataFolder(std::string_view appFolder) {
  const std::filesystem::path folder = DataHome() / std::string(appFolder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace bonk
