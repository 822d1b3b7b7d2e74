// Broken scene files: each fails with one line naming the file, the place and the problem,
// and leaves nothing behind in the world.
#include <gtest/gtest.h>

#include <string>

#include "SceneTestComponents.h"
#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

// Runs a table of broken scenes through LoadSceneText and checks both the error message and that
// the world is as it was. Each entry becomes one parameterised test: TextOf supplies the scene
// text, the load must throw a SceneError, and the message is searched for the expected part.
// Entries about references carry no text of their own and are built by BrokenReference inside the
// complete scene from Scene. Two plain tests at the end cover an unreadable file and a world that
// already held objects.
struct BrokenFile {
  // Serves twice: it becomes the test's name, and TextOf uses it to choose the scene when text is
  // null.
  const char* label;
  // Null for entries whose scene is built by TextOf from the label.
  const char* text;
  // The whole message after "scenes/game.json: ".
  const char* expected;
};

// A well-formed scene around the broken part, so that most of it is built before the failure.
std::string Scene(const std::string& brokenObject) {
  // The broken object goes in after Arena, so valid objects come first. The two children named
  // Twin are deliberate, as they make a path ambiguous, and the probe on Arena would record any
  // hook that ran.
  return R"({"objects": [
    {"name": "Arena", "children": [{"name": "Spawn1"}, {"name": "Twin"}, {"name": "Twin"}],
     "components": [{"type": "HookProbe"}]},
    )" + brokenObject +
         R"(
  ], "templates": {"enemy": {"components": [{"type": "Tuning"}]}}})";
}

const BrokenFile kBrokenFiles[] = {
    {"syntax", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "bad JSON at line 2, column 16"},
    {"duplicate key", R"({"objects": [{"name": "A", "name": "B"}]})",
     R"(bad JSON: the key "name" appears twice in one object)"},
    {"duplicate key deep inside", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "waves": [{"count": 1}, {"count": 1, "count": 2}]}]}]})",
     R"(bad JSON: the key "count" appears twice in one object)"},
    {"top level", R"({"object": []})",
     R"(unknown key "object"; a scene file holds objects and templates)"},
    {"missing name", R"({"objects": [{"tag": "X"}]})", R"(objects[0]: an object needs a "name")"},
    {"bad name", R"({"objects": [{"name": "A/B"}]})", R"(objects[0].name: "A/B" cannot name)"},
    {"unknown object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
     R"(/A: unknown key "positon"; an object has name, tag)"},
    {"bad position", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
     "/A.position: expected an array of 3 numbers, got an array of 2"},
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Tunning"}]}]})",
     R"(/A: unknown component type "Tunning")"},
    {"component without type", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})",
     R"(/A.components[0]: a component needs a "type" name)"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "speeed": 2}]}]})",
     R"(/A#Tuning: unknown field "speeed")"},
    {"unknown field in a record", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "waves": [{}, {"cnt": 2}]}]}]})",
     R"(/A#Tuning.waves[1]: unknown field "cnt")"},
    {"wrong type", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "count": "three"}]}]})",
     R"(/A#Tuning.count: expected a whole number, got a string "three")"},
    {"not a whole number", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "waves": [{"count": 2.5}]}]}]})",
     "/A#Tuning.waves[0].count: expected a whole number, got 2.5"},
    {"int out of range", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "count": 3000000000}]}]})",
     "/A#Tuning.count: 3000000000 is out of range for an integer"},
    {"float out of range", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "speed": 1e40}]}]})",
     "/A#Tuning.speed: 1e+40 is out of range for a float"},
    {"bool from a number", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "flag": 1}]}]})",
     "/A#Tuning.flag: expected true or false, got 1"},
    {"unknown enum name", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "difficulty": "Hardest"}]}]})",
     R"(/A#Tuning.difficulty: unknown value "Hardest"; expected one of Easy, Normal, Hard)"},
    {"enum number out of range", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "difficulty": 3}]}]})",
     "/A#Tuning.difficulty: 3 is not a value of this enum"},
    {"bad colour", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "tint": "#12345G"}]}]})",
     R"(/A#Tuning.tint: "#12345G" is not a hexadecimal colour)"},
    {"bad curve", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "ease": {"cubic": [0, 1]}}]}]})",
     R"(/A#Tuning.ease: unknown curve form "cubic")"},
    {"asset outside the assets", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "model": "asset:../secret.txt"}]}]})",
     R"(/A#Tuning.model: "../secret.txt" is not a path inside the assets folder)"},
    {"asset without prefix", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "model": "models/x.glb"}]}]})",
     R"(/A#Tuning.model: expected an asset "asset:folder/file")"},
    {"list expected", R"({"objects": [{"name": "A", "components": [
       {"type": "Tuning", "weights": 1}]}]})",
     "/A#Tuning.weights: expected an array, got 1"},
    {"dangling reference", nullptr, R"(/Canvas/Home#Linker.target: no object at "/Arena/Spawn9")"},
    {"ambiguous reference", nullptr,
     R"(/Canvas/Home#Linker.target: 2 objects match "/Arena/Twin"; give them different names)"},
    {"reference of the wrong type", nullptr,
     R"(/Canvas/Home#Linker.tuning: "/Arena/Spawn1" has no component that fits the field (a Tuning))"},
    {"component reference of the wrong type", nullptr,
     R"(/Canvas/Home#Linker.tuning: "/Arena#HookProbe" is a HookProbe, but the field holds a Tuning)"},
    {"missing component", nullptr, R"(/Canvas/Home#Linker.any: "/Arena" has no Linker component)"},
    {"missing template", nullptr, R"(/Canvas/Home#Linker.route[1]: no template named "ghost")"},
    {"reference without a root", nullptr,
     R"(/Canvas/Home#Linker.target: "Arena/Spawn1" is not a reference)"},
    {"reference of the wrong JSON type", nullptr,
     "/Canvas/Home#Linker.object: expected a reference (a path string or null), got 5"},
    {"missing include", R"({"objects": [{"include": "screens/nothing.json"}]})",
     "objects[0]: cannot read the included file scenes/screens/nothing.json"},
};

// The broken references sit deep in a scene that is otherwise complete.
std::string BrokenReference(const std::string& field) {
  // The Linker sits on Home under Canvas, which is why the expected messages begin with
  // /Canvas/Home#Linker. The field is pasted in as JSON, key and value together.
  return Scene(R"({"name": "Canvas", "children": [{"name": "Home", "components": [
    {"type": "Linker", )" +
               field + "}]}]}");
}

std::string TextOf(const BrokenFile& file) {
  // Held as a string so that the comparisons below compare characters; comparing two char pointers
  // would compare addresses.
  const std::string label = file.label;
  if (file.text) {
    return file.text;
  }
  if (label == "dangling reference") {
    return BrokenReference(R"("target": "/Arena/Spawn9")");
  }
  if (label == "ambiguous reference") {
    // Arena has two children with this name, so the path matches 2 objects.
    return BrokenReference(R"("target": "/Arena/Twin")");
  }
  if (label == "reference of the wrong type") {
    // Spawn1 exists but has no components, so the path resolves and the failure comes from finding
    // nothing that fits the field.
    return BrokenReference(R"("tuning": "/Arena/Spawn1")");
  }
  if (label == "component reference of the wrong type") {
    // Here the named component does exist on Arena, and it is its type that does not fit.
    return BrokenReference(R"("tuning": "/Arena#HookProbe")");
  }
  if (label == "missing component") {
    // Arena carries a HookProbe and no Linker, so the object is found and the component is not.
    return BrokenReference(R"("any": "/Arena#Linker")");
  }
  if (label == "missing template") {
    // The first entry is valid, so the message has to point at route[1] and not at the list as a
    // whole.
    return BrokenReference(R"("route": ["template:enemy", "template:ghost"])");
  }
  if (label == "reference without a root") {
    return BrokenReference(R"("target": "Arena/Spawn1")");
  }
  // Reached by "reference of the wrong JSON type". A new entry with null text needs its own branch
  // above, or it would silently get this scene.
  return BrokenReference(R"("object": 5)");
}

class SceneErrorTest : public ::testing::TestWithParam<BrokenFile> {
 protected:
  void SetUp() override {
    // The journal is shared between tests, so earlier entries would otherwise fail the check that
    // no hook ran.
    HookProbe::Reset();
    RegisterSceneTestComponents(registry);
  }
  ComponentRegistry registry;
  World world;
};

TEST_P(SceneErrorTest, FailsWithOneClearLineAndLeavesNothing) {
  const BrokenFile& broken = GetParam();
  // The handle table is not tied to one world, so the count is compared with its value just before
  // the load and not with zero.
  const std::size_t handlesBefore = HandleTable::LiveCount();
  try {
    LoadSceneText(world, TextOf(broken), "scenes/game.json", registry);
    FAIL() << "the broken file loaded";
  } catch (const SceneError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_TRUE(message.starts_with("scenes/game.json: ")) << message;
    // The expected text may stand anywhere in the message, so an entry can give just the part that
    // matters, such as the start of a longer line.
    EXPECT_NE(message.find(broken.expected), std::string::npos)
        << "message: " << message << "\nexpected: " << broken.expected;
  }
  EXPECT_TRUE(world.Objects().empty());
  // Even the probe on the valid Arena must stay silent: hooks may run only once the whole file has
  // loaded.
  EXPECT_TRUE(HookProbe::journal.empty());
  // Handles given out to objects built before the failure have to be returned as well.
  EXPECT_EQ(HandleTable::LiveCount(), handlesBefore);
}

INSTANTIATE_TEST_SUITE_P(BrokenFiles, SceneErrorTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "int out of range" becomes int_out_of_range. Labels must still differ
                           // after this, since duplicate names are refused.
                           std::string name = info.param.label;
                           for (char& c : name) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

TEST(SceneErrorFileTest, MissingFileIsNamed) {
  ComponentRegistry registry;
  World world;
  try {
    LoadSceneFile(world, "/nonexistent/game.json", registry);
    FAIL() << "a missing file loaded";
  } catch (const SceneError& error) {
    // Compared in full, including the system's own reason for the failure, so the wording is that
    // of the platform's error text.
    EXPECT_EQ(std::string(error.what()),
              "/nonexistent/game.json: cannot read the file: No such file or directory");
  }
}

TEST(SceneErrorFileTest, AFailedLoadKeepsWhatWasThereBefore) {
  ComponentRegistry registry;
  RegisterSceneTestComponents(registry);
  World world;
  HookProbe::Reset();
  LoadSceneText(world, R"({"objects": [{"name": "Kept", "components": [{"type": "HookProbe"}]}]})",
                "first.json", registry);
  // Loading the first scene ran the probe's hooks; clearing their entries makes the final check
  // speak for the second load alone.
  HookProbe::journal.clear();
  // The valid probe comes before the unknown type, so something has been read correctly by the
  // time the load fails, and neither the object nor a hook call of it may remain.
  EXPECT_THROW(LoadSceneText(world, R"({"objects": [{"name": "New", "components": [
                 {"type": "HookProbe"}, {"type": "Nope"}]}]})",
                             "second.json", registry),
               SceneError);
  // Stops the test if the count is wrong, so that front below is not called on an empty list.
  ASSERT_EQ(world.Objects().size(), 1u);
  EXPECT_EQ(world.Objects().front()->Name(), "Kept");
  EXPECT_TRUE(HookProbe::journal.empty());
}

}  // namespace
}  // namespace bonk::test
