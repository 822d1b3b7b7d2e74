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
};

}  // namespace bonk
