// The shipped game scene loaded the way the program loads it, with a fresh saved game in a
// temporary folder, every component type and the generated models.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/TempDir.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace bonk {
class AISpawner;
class PlayerController;
class ScriptedInput;
}  // namespace bonk

namespace bonk::test {

inline const std::filesystem::path kSourceDir = BONK_SOURCE_DIR;
inline const std::filesystem::path kShippedScene = kSourceDir / "assets/scenes/game.json";
inline constexpr float kFrame = 1.0f / 60.0f;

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

// One level attempt of the shipped scene on a fresh start of the app, from its load on, with
// input from a script.
class GameLevel {
 public:
  explicit GameLevel(std::uint64_t seed);

  void Frames(int count);
  void RunFor(float seconds);
  // The home screen's play control, pressed by code.
  void StartPlay();
  // A finger on the middle of the button at that path: down in one frame, up in the next.
  // False when there is no such button on screen.
  bool Tap(std::string_view buttonPath);
  // Whether the object at that path is on screen (active with all its parents).
  bool Shown(std::string_view path);
  // The text of the label at that path, or a note that there is none.
  std::string Text(std::string_view path);
  // Quits as the program does (the scene ends, the store is saved and closed), then starts
  // again on the same saved game: run-wide state fresh, the scene loaded anew.
  void Restart();

  World& world() { return world_; }

  ScriptedInput* input = nullptr;
  Ref<AISpawner> spawner;
  Ref<PlayerController> player;

 private:
  void Load();

  // Declared first so that the world goes before the saved game it writes to on unloading.
  FreshRun run_;
  World world_;
};

}  // namespace bonk::test
