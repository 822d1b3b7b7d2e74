// Writing objects back as scene JSON: what a load gives back, minus the defaults.
#include <gtest/gtest.h>

#include <string>

#include "SceneTestComponents.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneWriter.h"

namespace bonk::test {
namespace {

// Loads scene text into worlds and writes it back, checking that a written scene loads to the same
// state, that values equal to the defaults are dropped and that references come out as paths. The
// scene below sets many fields to something other than their default, so that losing one shows
// after a second load. Loader and writer share the fixture's registry to match type names with
// component classes. The registry's own rules on names, prototypes and copies are checked at the
// end without a world.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Arena", "tag": "Ground", "position": [1, 2, 3.5], "rotation": [10, 20, 30],
     "scale": [1, 2, 1], "children": [{"name": "Spawn", "active": false, "scale": 0.5}]},
    {"name": "Player", "components": [
      {"type": "Tuning", "flag": true, "count": 12, "speed": 0.1, "label": "p",
       "size": [3, 4], "offset": [0, 1, 0], "tint": "#FF0000", "turn": [0, 45, 0],
       "ease": {"easeInOut": [0, 0, 2, 1]}, "model": "asset:models/char.glb",
       "difficulty": "Hard", "weights": [0.5], "switches": [false, true],
       "firstWave": {"count": 3, "spawn": "/Arena/Spawn", "bonus": [7]},
       "waves": [{"delay": 2}, {"difficulty": "Easy", "spawn": "./Eye"}]},
      {"type": "Linker", "enabled": false, "object": "/Arena", "target": "./Eye",
       "tuning": ".", "any": "template:enemy/Body#Tuning", "route": ["template:enemy", null]}],
     "children": [{"name": "Eye"}]}
  ],
  "templates": {
    "enemy": {"name": "Enemy", "components": [{"type": "Linker", "target": "./Body"}],
              "children": [{"name": "Body", "components": [{"type": "Tuning"}]}]},
    "coin": {"active": false}
  }
})";

class SceneWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSceneTestComponents(registry); }
  ComponentRegistry registry;
};

TEST_F(SceneWriterTest, LoadWriteLoadGivesTheSameScene) {
  World first;
  LoadSceneText(first, kScene, "game.json", registry);
  const Json written = WriteScene(first, registry);

  World second;
  LoadSceneText(second, written.dump(2), "written.json", registry);
  // The second write must repeat the first exactly, so the written form is stable.
  EXPECT_EQ(WriteScene(second, registry).dump(2), written.dump(2));

  // Equal dumps cannot show a field the writer drops, because it would be missing from both. The
  // loaded components are therefore compared as well.
  const Tuning& a = *first.Find("/Player")->GetComponent<Tuning>();
  const Tuning& b = *second.Find("/Player")->GetComponent<Tuning>();
  EXPECT_EQ(b.count, a.count);
  EXPECT_EQ(b.speed, a.speed);
  EXPECT_EQ(b.tint, a.tint);
  EXPECT_EQ(b.model, a.model);
  EXPECT_EQ(b.difficulty, a.difficulty);
  EXPECT_EQ(b.switches, a.switches);
  // The reference must lead to the object in the second world, so the address is compared with
  // that world's own Spawn.
  EXPECT_EQ(b.firstWave.spawn.Get(), &second.Find("/Arena/Spawn")->transform());
  EXPECT_EQ(b.waves[1].spawn.Get(), &second.Find("/Player/Eye")->transform());
  EXPECT_FLOAT_EQ(b.ease.Evaluate(1.0f), a.ease.Evaluate(1.0f));
  const Linker& linker = *second.Find("/Player")->GetComponent<Linker>();
  EXPECT_FALSE(linker.IsEnabled());
  EXPECT_EQ(linker.any.Get(), second.Find("/__templates/enemy/Enemy/Body")->GetComponent<Tuning>());
  EXPECT_FALSE(second.Find("/Arena/Spawn")->ActiveSelf());
  // The coin template has no name in the scene text, so its object takes the template's key: the
  // path is coin/coin, whereas enemy holds an object called Enemy.
  EXPECT_FALSE(second.Find("/__templates/coin/coin")->ActiveSelf());
}

// A fresh Wave has count 1 and delay 0.5. The first list element, {"count": 1}, therefore shrinks
// to {} but stays in the list, since dropping it would shorten waves from two elements to one. In
// firstWave the count of 3 differs and is kept, while the delay goes.
TEST_F(SceneWriterTest, DefaultsAreLeftOut) {
  World world;
  LoadSceneText(world, R"({"objects": [{"name": "A", "position": [0, 0, 0], "scale": 1,
    "tag": "Untagged", "components": [
    {"type": "Tuning", "count": 7, "speed": 1.5, "weights": [],
     "firstWave": {"count": 3, "delay": 0.5},
     "waves": [{"count": 1}, {"delay": 2, "bonus": [], "difficulty": "Hard"}]}]}]})",
                "game.json", registry);
  // Given but equal to the defaults: the transform, the tag, speed, the empty list, and
  // inside the record and the list elements what a fresh record holds.
  EXPECT_EQ(WriteObject(*world.Find("/A"), registry), Json::parse(R"({"name": "A", "components": [
    {"type": "Tuning", "count": 7, "firstWave": {"count": 3},
     "waves": [{}, {"delay": 2, "difficulty": "Hard"}]}]})"));
}

TEST_F(SceneWriterTest, ReferencesAreWrittenAsPaths) {
  World world;
  LoadSceneText(world, kScene, "game.json", registry);
  const Json player = WriteObject(*world.Find("/Player"), registry);
  const Json& linker = player["components"][1];
  EXPECT_EQ(linker["object"], "/Arena");
  EXPECT_EQ(linker["target"], "./Eye");
  // The scene gives just "." here. The writer adds the component type, while the Transform
  // reference above gets a bare path.
  EXPECT_EQ(linker["tuning"], ".#Tuning");
  EXPECT_EQ(linker["any"], "template:enemy/Body#Tuning");
  // A null entry keeps its place in the list, so the length of the route survives.
  EXPECT_EQ(linker["route"], Json::parse(R"(["template:enemy", null])"));
  // Widening the float 0.1f to double gives about 0.100000001, which is not equal to 0.1, so a
  // plain conversion would fail here.
  EXPECT_EQ(player["components"][0]["speed"], 0.1);  // the float's shortest form
  // The field holds a quaternion, yet it is written as the three angles the scene gave.
  EXPECT_EQ(player["components"][0]["turn"], Json::parse("[0, 45, 0]"));
}

class Unlisted : public Component {};

// Writing throws instead of skipping the component, so a scene cannot lose one silently.
TEST_F(SceneWriterTest, AnUnregisteredComponentCannotBeWritten) {
  World world;
  GameObject& object = world.CreateObject("Odd");
  object.AddComponent<Unlisted>();
  EXPECT_THROW(WriteObject(object, registry), std::runtime_error);
}

TEST(ComponentRegistryTest, NamesTypesAndPrototypes) {
  ComponentRegistry registry;
  RegisterSceneTestComponents(registry);
  RegisterSceneTestComponents(registry);  // the same again is harmless
  EXPECT_EQ(registry.Names(), (std::vector<std::string>{"HookProbe", "Linker", "Tuning"}));
  EXPECT_TRUE(registry.Contains("Tuning"));
  EXPECT_FALSE(registry.Contains("Tunin"));
  EXPECT_EQ(registry.Create("Nope"), nullptr);
  const std::unique_ptr<Component> made = registry.Create("Linker");
  ASSERT_NE(dynamic_cast<Linker*>(made.get()), nullptr);
  EXPECT_EQ(*registry.NameOf(*made), "Linker");
  // Repeated calls return the same pointer: the prototype is one shared instance holding the
  // defaults, such as count 3.
  EXPECT_EQ(registry.Prototype("Tuning"), registry.Prototype("Tuning"));
  EXPECT_EQ(static_cast<Tuning*>(registry.Prototype("Tuning"))->count, 3);

  // A name stands for one type and a type has one name. Here the name "Tuning" is taken by another
  // type; in the next line Linker already has a name.
  EXPECT_THROW(registry.Register<Linker>("Tuning"), std::logic_error);
  EXPECT_THROW(registry.Register<Linker>("Link"), std::logic_error);
}

// Copies make their components this way: a fresh default one of the original's own type.
TEST(ComponentRegistryTest, CreateLikeMakesAFreshComponentOfTheSameType) {
  ComponentRegistry registry;
  RegisterSceneTestComponents(registry);
  Tuning tuned;
  tuned.count = 9;
  for (int round = 0; round < 2; ++round) {
    const std::unique_ptr<Component> made = registry.CreateLike(tuned);
    const auto* tuning = dynamic_cast<Tuning*>(made.get());
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->count, 3);
    // The result must not be the prototype itself, because the returned unique_ptr would delete an
    // object the registry still hands out.
    EXPECT_NE(made.get(), registry.Prototype("Tuning"));
  }
  const Linker linker;
  EXPECT_NE(dynamic_cast<Linker*>(registry.CreateLike(linker).get()), nullptr);
  EXPECT_EQ(*registry.NameOf(linker), "Linker");

  // A type not found once is found after it is registered.
  const Unlisted odd;
  EXPECT_EQ(registry.CreateLike(odd), nullptr);
  EXPECT_EQ(registry.NameOf(odd), nullptr);
  registry.Register<Unlisted>("Unlisted");
  EXPECT_NE(dynamic_cast<Unlisted*>(registry.CreateLike(odd).get()), nullptr);
  EXPECT_EQ(*registry.NameOf(odd), "Unlisted");
}

}  // namespace
}  // namespace bonk::test
