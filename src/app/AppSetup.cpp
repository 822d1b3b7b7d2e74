/*
 * Start-up helpers that tell the program where its assets are, pass preference messages to the
 * main log and choose the preference file.
 */
#include "app/AppSetup.h"

#include <string_view>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsLog.h"
#include "platform/render/AssetPaths.h"

namespace bonk {

void AddAssetRoots() {
  std::error_code error;
  // The link leads to the running executable, so its assets are found from any working directory.
  // If it cannot be read, only the source folder is added.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    AssetPaths::AddRoot(program.parent_path() / "assets");
  }
  AssetPaths::AddRoot(BONK_SOURCE_ASSETS_DIR);
}

void RoutePrefsLog() {
  PrefsLog::SetSink([](PrefsLog::Level level, std::string_view message) {
    // Every level other than kError is written as Info.
    Log::Write(level == PrefsLog::Level::kError ? LogLevel::Error : LogLevel::Info, message);
  });
}

std::filesystem::path PreferenceFile(const AppOptions& options) {
  const std::filesystem::path folder =
      options.dataDir ? *options.dataDir : DefaultDataFolder("bonk-arena");
  std::filesystem::create_directories(folder);
  return folder / kPreferenceFileName;
}

}  // namespace bonk
