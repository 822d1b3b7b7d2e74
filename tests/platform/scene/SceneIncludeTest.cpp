// Scene files that include others: objects, lists of objects and templates from other files,
// relative to the including file; missing files and include cycles name the chain.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SceneTestComponents.h"
#include "common/TempDir.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

// Each test writes its own JSON files under a temporary folder and loads scenes/game.json into a
// single world. Tests that load successfully and then load again call DestroyAllObjects in
// between, so a lookup by path cannot meet an object left from the earlier load.
class SceneIncludeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe's journal and counters are static, so without this they would carry over from an
    // earlier test in the same process.
    HookProbe::Reset();
    RegisterSceneTestComponents(registry);
  }
  void Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder.Path() / name;
    // An output stream does not create folders, so the parents of a name such as
    // "scenes/screens/home.json" have to exist first. The stream below is a temporary: the text is
    // flushed and the file closed before the next load reads it.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  void Load() { LoadSceneFile(world, folder.Path() / "scenes/game.json", registry); }
  // Only a SceneError becomes text; another exception type escapes and fails the test. A load that
  // succeeds returns "(loaded)", so a test expecting an error shows plainly that none came.
  std::string LoadError() {
    try {
      Load();
    } catch (const SceneError& error) {
      return error.what();
    }
    return "(loaded)";
  }
  // Error messages are compared with forward slashes on every platform, hence the generic form of
  // the path.
  std::string Dir() const { return folder.Path().generic_string() + "/"; }

  TempDir folder;
  ComponentRegistry registry;
  World world;
};

TEST_F(SceneIncludeTest, ObjectsListsAndTemplatesComeFromOtherFiles) {
  // The first include renames its object, and the Player's target uses the new name:
  // "/Canvas/Home2/Play" is found although home.json calls its object "Home".
  Write("scenes/game.json", R"({
    "objects": [
      {"name": "Canvas", "children": [
        {"include": "screens/home.json", "name": "Home2", "position": [0, 5, 0]},
        {"include": "screens/popups.json"}
      ]},
      {"name": "Player", "components": [{"type": "Linker", "target": "/Canvas/Home2/Play",
                                         "object": "template:enemy"}]}
    ],
    "templates": {"enemy": {"include": "templates/enemy.json"}}
  })");
  Write("scenes/screens/home.json", R"({"name": "Home", "position": [1, 1, 1],
    "children": [{"name": "Play", "components": [{"type": "Linker", "target": "./Popup1"}]}]})");
  // A file may hold a list, whose objects take the place of the one include entry, so Popup1 and
  // Popup2 both become children of the Canvas. The nested "popup2.json" is looked up beside this
  // file, in scenes/screens.
  Write("scenes/screens/popups.json", R"([{"name": "Popup1"}, {"include": "popup2.json"}])");
  Write("scenes/screens/popup2.json", R"({"name": "Popup2"})");
  // From scenes/templates, "../shared/eye.json" leads to scenes/shared/eye.json; taken from the
  // scene file's folder it would point outside scenes.
  Write("scenes/templates/enemy.json", R"({"name": "Enemy",
    "components": [{"type": "Tuning", "count": 4}], "children": [{"include": "../shared/eye.json"}]})");
  Write("scenes/shared/eye.json", R"({"name": "Eye"})");

  Load();

  GameObject* home = world.Find("/Canvas/Home2");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->transform().LocalPosition(), glm::vec3(0, 5, 0));  // the include's own wins
  EXPECT_NE(world.Find("/Canvas/Popup1"), nullptr);
  EXPECT_NE(world.Find("/Canvas/Popup2"), nullptr);
  // "./" inside an included file starts at the outermost object around it, here the Canvas.
  EXPECT_EQ(world.Find("/Canvas/Home2/Play")->GetComponent<Linker>()->target.Get(),
            &world.Find("/Canvas/Popup1")->transform());
  const Linker& player = *world.Find("/Player")->GetComponent<Linker>();
  EXPECT_EQ(player.target.Get(), &world.Find("/Canvas/Home2/Play")->transform());
  GameObject* enemy = player.object.Get();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->Name(), "Enemy");
  EXPECT_EQ(enemy->GetComponent<Tuning>()->count, 4);
  EXPECT_EQ(enemy->transform().Child(0).gameObject().Name(), "Eye");
}

// An include inside an included file: the keys beside the outer include win over the inner
// ones, which win over the file's own; one file included twice keeps each use's own keys.
TEST_F(SceneIncludeTest, KeysBesideNestedIncludesLayerOverTheFile) {
  // For "/First", name and position come from here, scale 2 from outer.json, and tag, active flag
  // and component from body.json. The third entry skips outer.json, so its scale stays 1.
  Write("scenes/game.json", R"({"objects": [
    {"include": "outer.json", "name": "First", "position": [1, 2, 3]},
    {"include": "outer.json", "tag": "Second", "name": "Second", "position": [0, 1, 0]},
    {"include": "body.json"}
  ]})");
  Write("scenes/outer.json",
        R"({"include": "body.json", "name": "Inner", "position": "not a vector", "scale": 2})");
  Write("scenes/body.json", R"({"name": "Body", "tag": "Own", "position": [9, 9, 9],
    "active": false, "components": [{"type": "Tuning", "count": 7}]})");

  Load();

  struct Expected {
    const char* path;
    const char* tag;
    glm::vec3 position;
    glm::vec3 scale;
  };
  // The outer "position" replaces the inner one before it is ever read.
  const Expected table[] = {{"/First", "Own", {1, 2, 3}, glm::vec3(2)},
                            {"/Second", "Second", {0, 1, 0}, glm::vec3(2)},
                            {"/Body", "Own", {9, 9, 9}, glm::vec3(1)}};
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.path);
    GameObject* object = world.Find(expected.path);
    // An assertion that ends the test is needed here, because the pointer is dereferenced below.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Tag(), expected.tag);
    EXPECT_EQ(object->transform().LocalPosition(), expected.position);
    EXPECT_EQ(object->transform().LocalScale(), expected.scale);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->GetComponent<Tuning>()->count, 7);
  }
  // Both uses of outer.json give their own name, so the inner name must not survive on an object.
  EXPECT_EQ(world.Find("/Inner"), nullptr);

  // Without an outer position, the inner one is read and refused where it is written.
  world.DestroyAllObjects();
  // Only the scene file is rewritten. The unchanged outer.json now supplies the position, and its
  // text value is no longer hidden by one further out.
  Write("scenes/game.json", R"({"objects": [{"include": "outer.json", "name": "Third"}]})");
  const std::string message = LoadError();
  EXPECT_TRUE(message.starts_with(Dir() + "scenes/outer.json (included from " + Dir() +
                                  "scenes/game.json): " + Dir() + "scenes/outer.json.position: "))
      << message;
}

// Files are parsed once and kept, but a file edited between two loads is read afresh.
// The same include text from two folders names two files; one file reached by two spellings
// is one file, and including it inside itself that way is still a cycle.
TEST_F(SceneIncludeTest, IncludesNameFilesRelativeToTheirOwnFolder) {
  // Here a/item.json gives one root, Holder with child PartA, and b/item.json gives two, PartB and
  // PartA. Each is included twice, so four entries make six roots and, with the two children,
  // eight names.
  Write("scenes/game.json", R"({"objects": [{"include": "a/item.json"}, {"include": "b/item.json"},
                                            {"include": "a/item.json"}, {"include": "b/./item.json"}]})");
  Write("scenes/a/item.json", R"({"name": "Holder", "children": [{"include": "part.json"}]})");
  Write("scenes/b/item.json", R"([{"include": "part.json"}, {"include": "../a/part.json"}])");
  Write("scenes/a/part.json", R"({"name": "PartA"})");
  Write("scenes/b/part.json", R"({"name": "PartB"})");
  Load();
  std::vector<std::string> names;
  for (GameObject* root : world.Roots()) {
    names.push_back(root->Name());
    for (Transform* child : root->transform().Children()) {
      names.push_back(root->Name() + "/" + child->gameObject().Name());
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Holder", "Holder/PartA", "PartB", "PartA", "Holder",
                                             "Holder/PartA", "PartB", "PartA"}));

  world.DestroyAllObjects();
  // From scenes/b this spelling leads back to the very file it stands in. The two spellings differ
  // as text, so the cycle is found only if the paths are compared after being resolved.
  Write("scenes/b/part.json", R"({"name": "Loop", "children": [{"include": "../b/./part.json"}]})");
  EXPECT_NE(LoadError().find("include cycle"), std::string::npos);
}

TEST_F(SceneIncludeTest, AnEditedFileIsReadAgainOnTheNextLoad) {
  Write("scenes/game.json", R"({"objects": [{"include": "a.json"}]})");
  Write("scenes/a.json", R"({"name": "A", "components": [{"type": "Tuning", "count": 1}]})");
  Load();
  world.DestroyAllObjects();
  // The new text has exactly as many bytes as the old one and is written moments later, so file
  // size alone could not reveal the edit.
  Write("scenes/a.json", R"({"name": "A", "components": [{"type": "Tuning", "count": 2}]})");
  Load();
  ASSERT_NE(world.Find("/A"), nullptr);
  EXPECT_EQ(world.Find("/A")->GetComponent<Tuning>()->count, 2);

  world.DestroyAllObjects();
  // A value of the wrong type makes the third version fail, which also shows that the second one
  // was not reused.
  Write("scenes/a.json", R"({"name": "A", "components": [{"type": "Tuning", "count": "x"}]})");
  EXPECT_NE(LoadError().find("scenes/a.json (included from"), std::string::npos);
}

TEST_F(SceneIncludeTest, AnIncludeCycleNamesTheChain) {
  Write("scenes/game.json", R"({"objects": [{"include": "a.json"}]})");
  Write("scenes/a.json", R"({"name": "A", "children": [{"include": "sub/b.json"}]})");
  // From scenes/sub, "../a.json" is scenes/a.json again, which closes the loop game, a, b, a.
  Write("scenes/sub/b.json", R"({"name": "B", "children": [{"include": "../a.json"}]})");

  const std::string message = LoadError();
  // The chain begins with the scene file and ends with the file that would be entered a second
  // time, so a.json appears twice.
  EXPECT_NE(
      message.find("include cycle: " + Dir() + "scenes/game.json -> " + Dir() +
                   "scenes/a.json -> " + Dir() + "scenes/sub/b.json -> " + Dir() + "scenes/a.json"),
      std::string::npos)
      << message;
  // A failed load must leave no partly built objects behind.
  EXPECT_TRUE(world.Objects().empty());
}

TEST_F(SceneIncludeTest, AMissingIncludeNamesTheIncludingFileAndItsChain) {
  Write("scenes/game.json", R"({"objects": [{"include": "a.json"}]})");
  Write("scenes/a.json", R"({"name": "A", "children": [{"include": "gone.json"}]})");

  const std::string message = LoadError();
  // The error belongs to the file that contains the include, at the entry's place in it, while the
  // missing file is given by its full resolved path.
  EXPECT_TRUE(message.starts_with(Dir() + "scenes/a.json (included from " + Dir() +
                                  "scenes/game.json): /A.children[0]: cannot read the included "
                                  "file " +
                                  Dir() + "scenes/gone.json"))
      << message;
  EXPECT_TRUE(world.Objects().empty());
}

TEST_F(SceneIncludeTest, AnErrorInsideAnIncludedFileNamesThatFile) {
  Write("scenes/game.json", R"({"templates": {"enemy": {"include": "enemy.json"}}})");
  Write("scenes/enemy.json", R"({"name": "Enemy", "components": [{"type": "Tuning",
    "count": true}]})");

  // The location uses the template's key, "enemy", and not the object's name, "Enemy". The scene
  // has no "objects" list at all, yet its template is still read and checked.
  EXPECT_EQ(LoadError(), Dir() + "scenes/enemy.json (included from " + Dir() +
                             "scenes/game.json): template:enemy#Tuning.count: expected a whole "
                             "number, got true");
  EXPECT_TRUE(world.Objects().empty());
}

TEST_F(SceneIncludeTest, OnlyPlacementKeysMaySitBesideAnInclude) {
  Write("scenes/game.json",
        R"({"objects": [{"include": "a.json", "components": [{"type": "Tuning"}]}]})");
  Write("scenes/a.json", R"({"name": "A"})");
  // The extra key is written in game.json, so the error points there and not into a.json.
  EXPECT_NE(LoadError().find("scenes/game.json: objects[0].components: only name, tag, active, "
                             "position, rotation, scale can be given beside \"include\""),
            std::string::npos);
}

TEST_F(SceneIncludeTest, BadJsonInAnIncludedFileGivesItsLine) {
  Write("scenes/game.json", R"({"objects": [{"include": "a.json"}]})");
  // On the second line the space is column 1, "tag" with its quotes fills 2 to 6, the colon is 7,
  // a space is 8, and the brace found where a value should be is column 9.
  Write("scenes/a.json", "{\"name\": \"A\",\n \"tag\": }");
  const std::string message = LoadError();
  EXPECT_TRUE(message.starts_with(Dir() + "scenes/a.json (included from")) << message;
  EXPECT_NE(message.find("bad JSON at line 2, column 9"), std::string::npos) << message;
}

}  // namespace
}  // namespace bonk::test
