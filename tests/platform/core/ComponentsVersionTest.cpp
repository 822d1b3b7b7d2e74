// Lookups kept between frames trust an unchanged components version: every change to the live
// components must show in it, and nothing else may be taken for one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/core/World.h"

namespace bonk {
namespace {

class Plain : public Component {};

struct Scene {
  World world;
  GameObject* object = nullptr;
  GameObject* other = nullptr;

  Scene() {
    world.SetRethrowHookErrors(true);
    object = &world.CreateObject("Object");
    object->AddComponent<Plain>();
    object->AddComponent<Plain>();
    other = &world.CreateObject("Other");
    world.Tick(0.02f);
  }
  Component& First() const { return *object->Components().front(); }
};

struct Case {
  const char* name;
  std::function<void(Scene&)> act;
  bool componentsChange;
  // A dropped batch takes back what it added: the count ends where it began.
  bool countChanges;
};

TEST(ComponentsVersionTest, ChangesExactlyWhenTheLiveComponentsDo) {
  const Case cases[] = {
      {"a component added", [](Scene& s) { s.object->AddComponent<Plain>(); }, true, true},
      {"a component destroyed at the end of the frame",
       [](Scene& s) {
         s.world.Destroy(s.First());
         s.world.Tick(0.02f);
       },
       true, true},
      {"a component destroyed now", [](Scene& s) { s.world.DestroyImmediate(s.First()); }, true,
       true},
      {"a component added by a dropped batch",
       [](Scene& s) {
         World::Batch batch(s.world);
         s.object->AddComponent<Plain>();
       },
       true, false},
      {"a destroy asked for, the frame not over yet", [](Scene& s) { s.world.Destroy(s.First()); },
       false, false},
      {"frames pass", [](Scene& s) { s.world.Tick(0.02f); }, false, false},
      {"hidden and shown",
       [](Scene& s) {
         s.object->SetActive(false);
         s.world.Tick(0.02f);
         s.object->SetActive(true);
       },
       false, false},
      {"given a parent", [](Scene& s) { s.object->transform().SetParent(&s.other->transform()); },
       false, false},
      {"a component added to another object", [](Scene& s) { s.other->AddComponent<Plain>(); },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    const std::uint64_t before = scene.object->ComponentsVersion();
    const std::size_t countBefore = scene.object->Components().size();
    c.act(scene);
    EXPECT_EQ(scene.object->ComponentsVersion() != before, c.componentsChange);
    // The case itself must do what it says.
    EXPECT_EQ(scene.object->Components().size() != countBefore, c.countChanges);
  }
}

// A new object at the address of a destroyed one must not look like it.
TEST(ComponentsVersionTest, NoTwoObjectsShareAVersion) {
  World world;
  GameObject& first = world.CreateObject("First");
  const std::uint64_t firstVersion = first.ComponentsVersion();
  world.DestroyImmediate(first);
  for (int i = 0; i < 8; ++i) {
    GameObject& made = world.CreateObject("Made");
    EXPECT_NE(made.ComponentsVersion(), firstVersion);
    EXPECT_NE(made.ComponentsVersion(), world.CreateObject("Next").ComponentsVersion());
    world.DestroyImmediate(made);
  }
}

}  // namespace
}  // namespace bonk
