// A world that finds the generated models, with helpers to spawn them and look at bones.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/FindNode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/AssetPaths.h"

namespace bonk::test {

inline AssetPath Model(std::string_view name) {
  return AssetPath{"models/" + std::string(name) + ".glb"};
}

inline std::vector<std::string> ModelNames(std::string_view kind) {
  std::vector<std::string> names;
  for (const char* tier : {"reg", "ep"}) {
    for (int i = 1; i <= 9; ++i) {
      names.push_back(std::string(kind) + "_" + tier + "_" + std::to_string(i));
    }
  }
  return names;
}

// Collects the log lines of one level while it lives.
class LogLines {
 public:
  explicit LogLines(LogLevel level)
      : id_(Log::AddListener([this, level](LogLevel at, std::string_view text) {
          if (at == level) {
            lines.emplace_back(text);
          }
        })) {}
  ~LogLines() { Log::RemoveListener(id_); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  std::vector<std::string> lines;

 private:
  int id_;
};

class ModelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
    world.SetRethrowHookErrors(true);
  }

  World world;
};

}  // namespace bonk::test
