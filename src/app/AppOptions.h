// What the command line asked the program to do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace bonk {

struct AppOptions {
  bool headless = false;
  std::filesystem::path scene;
  int frames = 600;
  float dt = 0.0166f;
  std::uint64_t seed = 1;
  std::optional<std::filesystem::path> dataDir;
  bool quiet = false;
  // Check this scene file and exit instead of running a scene.
  std::optional<std::filesystem::path> validateScene;
  // Run headless and draw the last frame into this PNG file.
  std::optional<std::filesystem::path> screenshot;
  // The window's or the picture's size in pixels.
  int windowWidth = 540;
  int windowHeight = 960;
  // --frames was given: a window closes after that many frames.
  bool framesGiven = false;
  // Let the bot play headless until this many levels are finished.
  bool autoplay = false;
  int levels = 1;
  // Write the run's input to this replay file, or play this one back instead of any input.
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
};

}  // namespace bonk
