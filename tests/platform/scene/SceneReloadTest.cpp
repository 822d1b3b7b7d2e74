// Scene reload by build index at the end of the frame: the old scene leaves with its disable
// hooks, the new one arrives, and static state lives on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SceneTestComponents.h"
#include "common/TempDir.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneList.h"

namespace bonk::test {
namespace {

// Asks for a scene from inside a frame, as game code does.
class SceneSwitcher : public Component {
 public:
  int target = -1;
  void OnFrame() override {
    if (target >= 0) {
      HookProbe::journal.push_back("ask");
      world().LoadScene(target);
      target = -1;
    }
  }
};

class SceneReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HookProbe::Reset();
    RegisterSceneTestComponents(registry);
    Write("menu.json", R"({"objects": [{"name": "Menu", "components": [{"type": "HookProbe"}]}]})");
    Write("level.json", R"({"objects": [
      {"name": "Level", "components": [{"type": "HookProbe"}]},
      {"name": "Spawn", "components": [{"type": "HookProbe"}]}]})");
    Write("broken.json", R"({"objects": [{"name": "Broken", "components": [{"type": "Nope"}]}]})");
    InstallSceneLoader(world,
                       SceneList{{0, folder.Path() / "menu.json"},
                                 {1, folder.Path() / "level.json"},
                                 {2, folder.Path() / "broken.json"}},
                       registry,
                       [this](const SceneError& error) { failures.push_back(error.what()); });
    world.LoadSceneNow(0);
    switcher = &world.CreateObject("Switcher").AddComponent<SceneSwitcher>();
    world.Tick(0.02f);
    HookProbe::journal.clear();
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder.Path() / name) << text;
  }

  TempDir folder;
  ComponentRegistry registry;
  World world;
  SceneSwitcher* switcher = nullptr;
  std::vector<std::string> failures;
};

TEST_F(SceneReloadTest, TheSceneChangesAtTheEndOfTheFrameThatAskedForIt) {
  EXPECT_EQ(world.ActiveSceneIndex(), 0);
  switcher->target = 1;
  world.Tick(0.02f);

  // The old scene finished its frame, then went with its disable and destroy hooks, then the
  // new one arrived; its first frame hooks wait for the next frame.
  EXPECT_EQ(HookProbe::journal,
            (std::vector<std::string>{"ask", "disable:Menu", "destroy:Menu", "create:Level",
                                      "enable:Level", "create:Spawn", "enable:Spawn"}));
  EXPECT_EQ(world.ActiveSceneIndex(), 1);
  EXPECT_EQ(world.Find("/Menu"), nullptr);
  EXPECT_EQ(world.Find("/Switcher"), nullptr);
  ASSERT_NE(world.Find("/Level"), nullptr);
  // Static state is not part of the scene: the count of probes ever made goes on.
  EXPECT_EQ(HookProbe::createdEver, 3);

  HookProbe::journal.clear();
  world.Tick(0.02f);
  EXPECT_EQ(HookProbe::journal, (std::vector<std::string>{"first:Level", "first:Spawn"}));
}

TEST_F(SceneReloadTest, ReloadingTheSameIndexBuildsAFreshCopy) {
  GameObject* before = world.Find("/Menu");
  world.LoadScene(0);
  world.Tick(0.02f);
  ASSERT_NE(world.Find("/Menu"), nullptr);
  EXPECT_NE(world.Find("/Menu"), before);
  EXPECT_EQ(HookProbe::createdEver, 2);
  EXPECT_EQ(world.Objects().size(), 1u);
}

TEST_F(SceneReloadTest, AFailedLoadIsLoggedAndLeavesAnEmptyWorld) {
  std::vector<std::string> errors;
  Log::SetConsoleEnabled(false);
  const int listener = Log::AddListener([&errors](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) {
      errors.emplace_back(line);
    }
  });
  world.LoadScene(2);
  world.Tick(0.02f);
  world.LoadScene(7);
  world.Tick(0.02f);
  Log::RemoveListener(listener);
  Log::SetConsoleEnabled(true);

  EXPECT_TRUE(world.Objects().empty());
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("broken.json: /Broken: unknown component type \"Nope\""),
            std::string::npos)
      << failures[0];
  EXPECT_EQ(failures[1], "scene 7: no scene file has this build index");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(failures[0]), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace bonk::test
