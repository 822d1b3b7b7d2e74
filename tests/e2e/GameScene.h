// The shipped game scene loaded the way the program loads it, with a fresh saved game in a
// temporary folder, every component type and the generated models.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/TempDir.h"

namespace bonk::test {

inline const std::filesystem::path kSourceDir = BONK_SOURCE_DIR;
inline const std::filesystem::path kShippedScene = kSourceDir / "assets/scenes/game.json";

// Opens the saved game and the asset folders, and resets the game's run-wide state, so each
// test starts like a fresh start of the app; undoes it all at the end.
class FreshRun {
 public:
  explicit FreshRun(std::uint64_t seed);
  ~FreshRun();
  FreshRun(const FreshRun&) = delete;
  FreshRun& operator=(const FreshRun&) = delete;

  const std::filesystem::path& DataDir() const { return data_.Path(); }

  static void ResetGameState();

 private:
  TempDir data_;
};

}  // namespace bonk::test
