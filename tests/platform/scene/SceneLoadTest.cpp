// Loading a scene file: objects, transforms, every kind of field and reference, and hooks that
// run once, after the whole file is in place.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "SceneTestComponents.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HookProbe::Reset();
    RegisterSceneTestComponents(registry);
    world.SetRethrowHookErrors(true);
  }
  // No file is written here: the scene comes from memory, and the path is only handed over along
  // with the text.
  void Load(const std::string& text) { LoadSceneText(world, text, "scenes/game.json", registry); }
  // A missing object throws with its path in the message, so tests can use the returned reference
  // without a null check, and the test framework reports the exception as a failure.
  GameObject& Get(const std::string& path) {
    GameObject* object = world.Find(path);
    if (!object) {
      throw std::runtime_error("missing " + path);
    }
    return *object;
  }

  ComponentRegistry registry;
  World world;
};

TEST_F(SceneLoadTest, ObjectsGetNamesTagsActiveFlagsAndLocalTransforms) {
  // A single number as scale applies to all three axes, while a list sets each one. Objects
  // without a "tag" come out as "Untagged".
  Load(R"({"objects": [
    {"name": "Arena", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "children": [
      {"name": "Spawn1", "tag": "Respawn", "position": [0, 0, 5], "scale": [1, 2, 3]},
      {"name": "Hidden", "active": false}
    ]}
  ]})");

  GameObject& arena = Get("/Arena");
  EXPECT_EQ(arena.Tag(), "Untagged");
  EXPECT_TRUE(Near(arena.transform().LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(arena.transform().LocalScale(), {2, 2, 2}));
  GameObject& spawn = Get("/Arena/Spawn1");
  EXPECT_EQ(spawn.Tag(), "Respawn");
  EXPECT_TRUE(Near(spawn.transform().LocalScale(), {1, 2, 3}));
  // Local values under a turned, scaled parent: 5 ahead becomes 10 along +X.
  EXPECT_TRUE(Near(spawn.transform().Position(), {11, 2, 3}));
  EXPECT_FALSE(Get("/Arena/Hidden").ActiveSelf());
  // Children are reached through their parent and do not count as roots, so three objects give one
  // root.
  EXPECT_EQ(world.Roots().size(), 1u);
}

TEST_F(SceneLoadTest, EveryFieldKindIsRead) {
  // Some values are deliberately not in the most obvious form: "speed" is a whole number read into
  // a float, and "difficulty" is given once as a number and elsewhere by name.
  Load(R"({"objects": [{"name": "A", "components": [{"type": "Tuning",
    "flag": true, "count": -7, "speed": 2, "label": "fast", "size": [3, 4],
    "offset": [1.5, 0, -2], "tint": "#FF800040", "turn": [0, 90, 0],
    "ease": {"keys": [[0, 0], [2, 10, 1, "inf"]]}, "model": "asset:models/hammer.glb",
    "difficulty": "Hard", "weights": [0.25, 1], "switches": [true, false, true],
    "firstWave": {"count": 4, "difficulty": 0, "bonus": [1, 2]},
    "waves": [{"count": 2}, {"delay": 1.25, "difficulty": "Easy"}]
  }]}]})");

  const Tuning& t = *Get("/A").GetComponent<Tuning>();
  EXPECT_TRUE(t.flag);
  EXPECT_EQ(t.count, -7);
  EXPECT_FLOAT_EQ(t.speed, 2.0f);
  EXPECT_EQ(t.label, "fast");
  EXPECT_EQ(t.size, glm::vec2(3, 4));
  EXPECT_EQ(t.offset, glm::vec3(1.5f, 0, -2));
  EXPECT_FLOAT_EQ(t.tint.r, 1.0f);
  // The eight digits are read in pairs as red, green, blue and alpha: FF is 255, 80 is 128, 00 is
  // 0 and 40 is 64, each divided by 255.
  EXPECT_FLOAT_EQ(t.tint.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(t.tint.b, 0.0f);
  EXPECT_FLOAT_EQ(t.tint.a, 64.0f / 255.0f);
  // Turning a vector checks the rotation by its effect: 90 degrees about Y takes +Z to +X. A
  // quaternion and its negative are the same rotation, so comparing components could fail for no
  // reason.
  EXPECT_TRUE(Near(t.turn * glm::vec3(0, 0, 1), {1, 0, 0}));
  ASSERT_EQ(t.ease.Keys().size(), 2u);
  // A key lists time, value, incoming tangent and outgoing tangent. Infinity is written as the
  // string "inf" because JSON has no such number.
  EXPECT_FLOAT_EQ(t.ease.Keys()[1].inTangent, 1.0f);
  EXPECT_TRUE(std::isinf(t.ease.Keys()[1].outTangent));
  EXPECT_EQ(t.model.path, "models/hammer.glb");
  EXPECT_EQ(t.difficulty, Difficulty::Hard);
  EXPECT_EQ(t.weights, (std::vector<float>{0.25f, 1.0f}));
  EXPECT_EQ(t.switches, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(t.firstWave.count, 4);
  // The number 0 is the position in the list from EnumNames, whose first entry is "Easy".
  EXPECT_EQ(t.firstWave.difficulty, Difficulty::Easy);
  EXPECT_EQ(t.firstWave.bonus, (std::vector<int>{1, 2}));
  ASSERT_EQ(t.waves.size(), 2u);
  EXPECT_EQ(t.waves[0].count, 2);
  EXPECT_FLOAT_EQ(t.waves[0].delay, 0.5f);  // left out: the default stays
  EXPECT_FLOAT_EQ(t.waves[1].delay, 1.25f);
  EXPECT_EQ(t.waves[1].difficulty, Difficulty::Easy);
}

TEST_F(SceneLoadTest, CurveShorthandsAndColourForms) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "Tuning", "ease": {"easeInOut": [0, 0, 1, 10]},
                                  "tint": "#336699"}]},
    {"name": "B", "components": [{"type": "Tuning", "ease": {"linear": [0, 0, 4, 8]},
                                  "tint": [0.1, 0.2, 0.3, 0.4]}]}
  ]})");
  const Tuning& a = *Get("/A").GetComponent<Tuning>();
  // The curve runs from value 0 at time 0 to value 10 at time 1, and by symmetry passes 5 halfway.
  // A straight line would already be at 1 after 0.1, so a smaller value there proves the easing.
  EXPECT_FLOAT_EQ(a.ease.Evaluate(0.5f), 5.0f);
  EXPECT_LT(a.ease.Evaluate(0.1f), 1.0f);  // eased: slow at the start
  // Six digits leave alpha out, which then means fully opaque.
  EXPECT_FLOAT_EQ(a.tint.a, 1.0f);
  EXPECT_FLOAT_EQ(a.tint.b, 0x99 / 255.0f);
  const Tuning& b = *Get("/B").GetComponent<Tuning>();
  // From (0, 0) to (4, 8) the slope is 2, so time 1 gives 2.
  EXPECT_FLOAT_EQ(b.ease.Evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(b.tint.w, 0.4f);
}

TEST_F(SceneLoadTest, ReferencesFindObjectsTransformsAndComponents) {
  // The type of the field decides what a path yields: the object itself, its transform, or its
  // component of the field's type. The "any" field names no particular component type, so its path
  // adds "#Tuning". The Player also refers to its own child Brain, which stands later in the text.
  Load(R"({"objects": [
    {"name": "Arena", "children": [{"name": "Spawn1"}, {"name": "Spawn2"}]},
    {"name": "Player", "components": [
      {"type": "Linker", "object": "/Arena/Spawn1", "target": "/Arena/Spawn2",
       "tuning": "/Player/Brain", "any": "/Player/Brain#Tuning",
       "route": ["/Arena/Spawn2", "/Arena/Spawn1", null, ""]}],
     "children": [{"name": "Brain", "components": [{"type": "Tuning"}]}]}
  ]})");

  const Linker& linker = *Get("/Player").GetComponent<Linker>();
  EXPECT_EQ(linker.object.Get(), &Get("/Arena/Spawn1"));
  EXPECT_EQ(linker.target.Get(), &Get("/Arena/Spawn2").transform());
  Tuning* brain = Get("/Player/Brain").GetComponent<Tuning>();
  EXPECT_EQ(linker.tuning.Get(), brain);
  EXPECT_EQ(linker.any.Get(), brain);
  // Entries that refer to nothing keep their places in the list as unset references, so the
  // positions of the others do not shift.
  ASSERT_EQ(linker.route.size(), 4u);
  EXPECT_EQ(linker.route[0].Get(), &Get("/Arena/Spawn2").transform());
  EXPECT_EQ(linker.route[1].Get(), &Get("/Arena/Spawn1").transform());
  EXPECT_FALSE(linker.route[2]);
  EXPECT_FALSE(linker.route[3]);
}

TEST_F(SceneLoadTest, RelativeReferencesStartAtTheOutermostObject) {
  // The component sits on Home, but "." means the Canvas. That is why the path to Play has to pass
  // through Home, and why ".#Tuning" finds the component on the Canvas.
  Load(R"({"objects": [
    {"name": "Canvas", "children": [
      {"name": "Home", "components": [{"type": "Linker", "target": "./Home/Play",
                                       "object": ".", "any": ".#Tuning"}],
       "children": [{"name": "Play"}]}
    ], "components": [{"type": "Tuning"}]}
  ]})");
  const Linker& linker = *Get("/Canvas/Home").GetComponent<Linker>();
  EXPECT_EQ(linker.target.Get(), &Get("/Canvas/Home/Play").transform());
  EXPECT_EQ(linker.object.Get(), &Get("/Canvas"));
  EXPECT_EQ(linker.any.Get(), Get("/Canvas").GetComponent<Tuning>());
}

TEST_F(SceneLoadTest, HooksRunOnceAfterTheWholeFileInFileOrderDepthFirst) {
  // A, A1, B and C make four objects. A's probe watches C, the last of them, so the reference can
  // be set in A's creation hook only if every object is built before the hooks start.
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "HookProbe", "watched": "/C"}], "children": [
      {"name": "A1", "components": [{"type": "HookProbe"}]}
    ]},
    {"name": "B", "active": false, "components": [{"type": "HookProbe"}]},
    {"name": "C", "components": [{"type": "HookProbe", "enabled": false}]}
  ]})");

  // The first creation hook already saw every object, and its reference to a later one.
  EXPECT_EQ(HookProbe::objectsAtFirstCreate, 4);
  EXPECT_TRUE(Get("/A").GetComponent<HookProbe>()->watchedWasSet);
  // B is inactive: no hook at all; C's probe is disabled: created, never enabled.
  EXPECT_EQ(HookProbe::journal, (std::vector<std::string>{"create:A", "enable:A", "create:A1",
                                                          "enable:A1", "create:C"}));
  HookProbe::journal.clear();
  // Two ticks show that the first-frame hook runs once per probe; the disabled probe and the one
  // on the inactive object add nothing.
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(HookProbe::journal, (std::vector<std::string>{"first:A", "first:A1"}));
}

TEST_F(SceneLoadTest, TemplatesWaitInactiveUnderAHiddenRoot) {
  Load(R"({"objects": [{"name": "Player", "components": [{"type": "Linker",
             "object": "template:enemy", "target": "template:enemy/Body",
             "any": "template:enemy#HookProbe"}]}],
           "templates": {"enemy": {"children": [{"name": "Body"}],
                                   "components": [{"type": "HookProbe"}]}}})");
  GameObject& root = Get("/__templates");
  EXPECT_FALSE(root.ActiveSelf());
  // The name appears twice in the path: a holder named after the template's key, then the template
  // object. That object has no "name" in the file and takes the key as its name.
  GameObject& enemy = Get("/__templates/enemy/enemy");
  // The object's own flag stays on; only the inactive root above keeps it out of play.
  EXPECT_TRUE(enemy.ActiveSelf());
  EXPECT_FALSE(enemy.ActiveInHierarchy());
  EXPECT_TRUE(HookProbe::journal.empty());
  // A tick shows that no hook was merely postponed to the first frame.
  world.Tick(0.02f);
  EXPECT_TRUE(HookProbe::journal.empty());

  const Linker& linker = *Get("/Player").GetComponent<Linker>();
  EXPECT_EQ(linker.object.Get(), &enemy);
  EXPECT_EQ(linker.target.Get(), &Get("/__templates/enemy/enemy/Body").transform());
  EXPECT_EQ(linker.any.Get(), enemy.GetComponent<HookProbe>());
}

TEST_F(SceneLoadTest, CommentsAreAllowed) {
  // Standard JSON has no comments, so this depends on the loader accepting both the line and the
  // block form.
  Load(R"({
    // the arena floor
    "objects": [{"name": "Floor"}] /* one object */
  })");
  EXPECT_NE(world.Find("/Floor"), nullptr);
}

}  // namespace
}  // namespace bonk::test
