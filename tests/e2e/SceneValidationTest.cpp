// The scene checker on the shipped scene and on broken copies of it: each broken limit is
// reported with the object, component and field it sits on, and the check fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameScene.h"
#include "app/CommandLine.h"
#include "app/ValidateScene.h"
#include "common/TempDir.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"

namespace bonk::test {
namespace {

using nlohmann::json;

// Feeds scene files to ValidateSceneFile and looks at its exit code and printed lines. For a
// broken case, BrokenCopy duplicates the scene folder, applies an edit to one parsed file and
// returns the path of the copied top scene, which Validate then checks. Component and Child find
// the JSON node an edit changes. The asset roots and run-wide state are set before each test and
// cleared after it, and the table test also removes its copy between cases. The last test covers
// the command line option that names the scene.
class SceneValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshRun::ResetGameState();
    AssetPaths::ClearRoots();
    AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
  }
  void TearDown() override {
    FreshRun::ResetGameState();
    AssetPaths::ClearRoots();
    ModelCache::Clear();
  }

  // The checker's output and its exit code.
  std::string Validate(const std::filesystem::path& scene, int* code) {
    std::ostringstream out;
    *code = ValidateSceneFile(scene, out);
    return out.str();
  }

  // A copy of the shipped scene files with one file edited.
  std::filesystem::path BrokenCopy(const std::string& file,
                                   const std::function<void(json&)>& edit) {
    const std::filesystem::path scenes = copy.Path() / "scenes";
    // With no overwrite option, copy throws on files that already exist, so a second call within
    // one test needs the scenes folder removed first.
    std::filesystem::copy(kSourceDir / "assets/scenes", scenes,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path edited = scenes / "game" / file;
    std::ifstream in(edited);
    // Scene files may hold comments, which plain JSON parsing would refuse; they are dropped from
    // the rewritten copy. Bad JSON throws and so fails the test.
    json data = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    edit(data);
    // The temporary stream closes at the end of this statement, so the edited file is complete on
    // disk before the checker opens it.
    std::ofstream(edited) << data.dump(2);
    return scenes / "game.json";
  }

  TempDir copy;
};

TEST_F(SceneValidationTest, ShippedSceneIsClean) {
  int code = -1;
  const std::string output = Validate(kShippedScene, &code);
  EXPECT_EQ(code, 0) << output;
  // The exit code alone would not show that the checker reached its summary. Only the start of the
  // summary is matched, so what follows may change with the scene.
  EXPECT_NE(output.find(": ok, "), std::string::npos) << output;
}

// Returns a reference into the caller's document, so assigning to the result edits the scene in
// place. The first component of the type wins. A missing one throws, so a renamed component stops
// the test instead of leaving the copy unbroken.
json& Component(json& object, const std::string& type) {
  for (json& component : object["components"]) {
    if (component["type"] == type) {
      return component;
    }
  }
  throw std::runtime_error("no " + type + " in the file");
}

// Looks one level down only, so deeper objects need nested calls. A child without a name reads as
// "" and is passed over rather than raising an error.
json& Child(json& object, const std::string& name) {
  for (json& child : object["children"]) {
    if (child.value("name", "") == name) {
      return child;
    }
  }
  throw std::runtime_error("no child " + name + " in the file");
}

// One row of the table: edit receives the parsed root of the named file, which is relative to the
// scene's game folder. A single edit may break several rules, hence a list of expected lines.
struct BrokenLimit {
  const char* what;
  const char* file;
  std::function<void(json&)> edit;
  // Lines the checker must print, after the scene file's name.
  std::vector<std::string> expected;
};

TEST_F(SceneValidationTest, EachBrokenLimitIsReportedWithItsPath) {
  const std::vector<BrokenLimit> cases = {
      {"a level with more enemies than spawn points",
       "spawner.json",
       [](json& s) { Component(s, "AISpawner")["levels"][2]["totalAI"] = 21; },
       {"/AISpawner#AISpawner.levels[2].totalAI: 21 enemies but only 20 spawn points"}},
      {"more difficult enemies than enemies",
       "spawner.json",
       [](json& s) { Component(s, "AISpawner")["levels"][4]["totalDifficult"] = 8; },
       {"/AISpawner#AISpawner.levels[4].totalDifficult: 8 difficult enemies but the level has "
        "7 enemies"}},
      {"no level records",
       "spawner.json",
       [](json& s) { Component(s, "AISpawner")["levels"] = json::array(); },
       {"/AISpawner#AISpawner.levels: no level records"}},
      {"a spawn point off the roam disc",
       "spawner.json",
       [](json& s) {
         // Spawn_3 is a grandchild of the spawner, so the path takes two Child calls.
         Child(Child(s, "SpawnPoints"), "Spawn_3")["position"] = {-20, 3, 0};
       },
       {"/AISpawner#AISpawner.spawnPoints[3]: /AISpawner/SpawnPoints/Spawn_3 at (-20, 3, 0) is "
        "100.0 from the arena centre, outside the roam radius 80"}},
      {"more scenery than spawn points and kinds",
       "scenery.json",
       [](json& s) { Component(s, "ObjectSpawner")["numbersOfObjects"] = 30; },
       {"/ObjectSpawner#ObjectSpawner.numbersOfObjects: 30 objects but only 24 spawn points",
        "/ObjectSpawner#ObjectSpawner.numbersOfObjects: 30 objects but only 8 templates"}},
      {"more scenery than kinds",
       "scenery.json",
       [](json& s) {
         json& spawner = Component(s, "ObjectSpawner");
         // Keeps templates 0 to 4 and leaves the wanted number at 7, below the 24 spawn points, so
         // the template rule breaks without the spawn point rule.
         spawner["objPrefabs"].erase(spawner["objPrefabs"].begin() + 5,
                                     spawner["objPrefabs"].end());
       },
       {"/ObjectSpawner#ObjectSpawner.numbersOfObjects: 7 objects but only 5 templates"}},
      {"a breakable without its coin",
       "scenery/barrel.json",
       [](json& b) { Component(b, "EnvObject").erase("coinObject"); },
       {"template:barrel#EnvObject.coinObject: empty; every breakable object needs its coin"}},
      {"a coin that is no coin",
       "coin.json",
       [](json& c) {
         json& components = c["components"];
         // Relies on RewardCoins being the last component in coin.json; adding another after it
         // would make this edit remove the wrong one. The coin file is shared, so the one edit is
         // reported for several templates.
         components.erase(components.end() - 1);
       },
       {"template:crate#EnvObject.coinObject: template:crate/Coin has no RewardCoins",
        "template:cactus#EnvObject.coinObject: template:cactus/Coin has no RewardCoins",
        "template:crate/Coin: tagged \"Obstacle\" but has no RewardCoins"}},
      {"a single character",
       "manager.json",
       [](json& m) {
         json& characters = Component(m, "GameManager")["unlockCharacter"];
         // Leaves just the first character, one short of the two the checker demands.
         characters.erase(characters.begin() + 1, characters.end());
       },
       {"/GameManager#GameManager.unlockCharacter: holds 1 character; at least two are needed"}},
      {"a character listed twice",
       "manager.json",
       [](json& m) { Component(m, "GameManager")["unlockCharacter"][4]["id"] = "REG_2"; },
       {"/GameManager#GameManager.unlockCharacter[4].id: REG_2 is already used by "
        "unlockCharacter[1]"}},
      {"a tag without its component",
       "arena.json",
       [](json& a) { Child(a, "Ground")["tag"] = "Ai"; },
       {"/Arena/Ground: tagged \"Ai\" but has no AIController"}},
      {"a button bound to an operation the game does not know",
       "screens/home.json",
       [](json& h) {
         Component(Child(h, "Play"), "Button")["onClick"][0]["method"] = "StartGamePaly";
       },
       {"/Canvas/HomeScreen/Play#Button.onClick[0]: GameManager on /GameManager has no UI "
        "operation \"StartGamePaly\""}},
      {"a loading bar without a shape",
       "screens/loading.json",
       [](json& l) { Component(l, "Loading")["curves"] = json::array(); },
       {"/Canvas/Loading#Loading.curves: no curve"}},
  };
  // The checks in this loop are the non-fatal kind, so a failing case still reaches the cleanup at
  // the bottom and the rest of the table runs.
  for (const BrokenLimit& broken : cases) {
    SCOPED_TRACE(broken.what);
    const std::filesystem::path scene = BrokenCopy(broken.file, broken.edit);
    int code = -1;
    const std::string output = Validate(scene, &code);
    EXPECT_EQ(code, 1) << output;
    for (const std::string& line : broken.expected) {
      // Searches for each line anywhere in the output, so further messages and their order do not
      // matter. The path in front ties the message to this copy and not to the shipped scene.
      EXPECT_NE(output.find(scene.string() + ": " + line), std::string::npos)
          << "missing: " << line << "\n"
          << output;
    }
    // Clears the way for the next BrokenCopy, which would otherwise stop on existing files, and
    // keeps one case's edit out of the next.
    std::filesystem::remove_all(copy.Path() / "scenes");
    FreshRun::ResetGameState();
  }
}

TEST_F(SceneValidationTest, AFileThatDoesNotLoadFailsNamingTheFile) {
  // The edit adds a key that the component does not know, so the failure comes from loading,
  // before any limit is checked. The message must name both the file and the key; its wording is
  // left open.
  const std::filesystem::path scene =
      BrokenCopy("enemy.json", [](json& e) { Component(e, "AIController")["viewRadus"] = 10; });
  int code = -1;
  const std::string output = Validate(scene, &code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(output.find("enemy.json"), std::string::npos) << output;
  EXPECT_NE(output.find("viewRadus"), std::string::npos) << output;
}

// Takes the arguments by value to own writable text for the char pointers. The program name goes
// in before any pointer is taken, because inserting moves the strings and would leave earlier
// pointers dangling. The pointers are good only until this function returns.
ParsedCommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "bonk-arena");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(ValidateSceneOptionTest, NeedsOnlyTheFileAndRefusesAMissingOne) {
  const ParsedCommandLine good = Parse({"--validate-scene", kShippedScene.string()});
  ASSERT_TRUE(good.options);
  EXPECT_EQ(good.options->validateScene, kShippedScene);

  // The refusal writes to stderr; capturing and discarding it keeps the test log readable. Each
  // capture must be ended before another begins.
  testing::internal::CaptureStderr();
  const ParsedCommandLine missing = Parse({"--validate-scene", "/no/such/scene.json"});
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(missing.options);
  EXPECT_EQ(missing.exitCode, kUsageError);
}

}  // namespace
}  // namespace bonk::test
