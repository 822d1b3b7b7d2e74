// Where an include leads is worked out once per spelling and kept for later loads; a kept
// answer must still depend on the including file, and errors must read as on a first load.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SceneTestComponents.h"
#include "common/TempDir.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

class SceneIncludeTargetTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSceneTestComponents(registry); }

  static void Write(const TempDir& folder, const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  static std::string Dir(const TempDir& folder) { return folder.Path().generic_string() + "/"; }
  // The names of the roots and their children, or the load's error.
  std::string Load(const TempDir& folder) {
    World world;
    try {
      LoadSceneFile(world, folder.Path() / "scenes/game.json", registry);
    } catch (const SceneError& error) {
      return error.what();
    }
    std::string names;
    for (GameObject* root : world.Roots()) {
      names += root->Name() + ";";
      for (Transform* child : root->transform().Children()) {
        names += root->Name() + "/" + child->gameObject().Name() + ";";
      }
    }
    return names;
  }

  ComponentRegistry registry;
};

// Two games laid out alike: the same include text in each names that game's own file.
TEST_F(SceneIncludeTargetTest, TheSameIncludeTextInAnotherFolderNamesThatFoldersFile) {
  TempDir first;
  TempDir second;
  for (const TempDir* folder : {&first, &second}) {
    Write(*folder, "scenes/game.json",
          R"({"objects": [{"name": "Top", "children": [{"include": "parts/part.json"}]}]})");
  }
  Write(first, "scenes/parts/part.json", R"({"name": "One"})");
  Write(second, "scenes/parts/part.json", R"({"name": "Two"})");

  EXPECT_EQ(Load(first), "Top;Top/One;");
  EXPECT_EQ(Load(second), "Top;Top/Two;");
  EXPECT_EQ(Load(first), "Top;Top/One;");

  // A broken file reached through a kept include still names itself and its chain.
  Write(second, "scenes/parts/part.json", "{\"name\": \"Two\",\n \"tag\": }");
  const std::string message = Load(second);
  EXPECT_TRUE(message.starts_with(Dir(second) + "scenes/parts/part.json (included from " +
                                  Dir(second) + "scenes/game.json): bad JSON at line 2, column 9"))
      << message;
  std::filesystem::remove(second.Path() / "scenes/parts/part.json");
  EXPECT_TRUE(Load(second).starts_with(Dir(second) +
                                       "scenes/game.json: /Top.children[0]: cannot read the "
                                       "included file " +
                                       Dir(second) + "scenes/parts/part.json"))
      << Load(second);
  EXPECT_EQ(Load(first), "Top;Top/One;");
}

TEST_F(SceneIncludeTargetTest, AnAbsoluteIncludeIsRefusedOnEveryLoad) {
  TempDir folder;
  const std::string absolute = Dir(folder) + "scenes/part.json";
  Write(folder, "scenes/part.json", R"({"name": "Part"})");
  Write(folder, "scenes/game.json", R"({"objects": [{"include": ")" + absolute + R"("}]})");
  const std::string expected = Dir(folder) + "scenes/game.json: objects[0]: include \"" + absolute +
                               "\": write the path relative to the including file";
  EXPECT_EQ(Load(folder), expected);
  EXPECT_EQ(Load(folder), expected);
}

}  // namespace
}  // namespace bonk::test
