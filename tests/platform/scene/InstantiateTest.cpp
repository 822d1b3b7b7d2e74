// Copies of templates and scene objects: deep copies whose inner references point at the
// copy, whose outer references are kept, and whose hooks run once the copy is complete.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneTestComponents.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

// Loads one scene with two templates and checks what Instantiate makes of them: the copied fields,
// where references lead, when hooks run and what remains after a failure. SetUp loads the scene,
// then clears the probe's shared journal, so the journal holds just what a test itself causes. Get
// and Template find originals by path, and the tests compare them with the copy by address.
// Vectors go through this tolerant comparison because positions come out of float arithmetic.
bool Near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// The references come in several forms: "./" starts at the object holding the component, "/" at
// the top of the scene, and "#" picks a component on the object. Those starting with "." lead
// inside the template and must be remapped; those to Arena lead outside and must be kept. The
// sleeper has no name of its own and takes its key as its name.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Arena", "children": [{"name": "Spawn"}]},
    {"name": "Holder"}
  ],
  "templates": {
    "enemy": {"name": "Enemy", "tag": "Enemy", "position": [0, 1, 0],
      "components": [
        {"type": "Linker", "target": "./Body/Hand", "tuning": "./Body", "object": "/Arena",
         "any": ".#HookProbe", "route": ["./Body", "/Arena/Spawn"]},
        {"type": "HookProbe", "watched": "./Body/Hand"}],
      "children": [
        {"name": "Body", "scale": 2, "components": [{"type": "Tuning", "count": 9,
           "waves": [{"count": 2, "spawn": "./Body/Hand"}, {"spawn": "/Arena/Spawn"}]}],
         "children": [{"name": "Hand", "active": false, "position": [1, 0, 0]}]}
      ]},
    "sleeper": {"active": false, "components": [{"type": "HookProbe"}]}
  }
})";

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSceneTestComponents(ComponentRegistry::Default());
    LoadSceneText(world, kScene, "scenes/game.json", ComponentRegistry::Default());
    // Follows the load so that nothing recorded while loading is left in the journal.
    HookProbe::Reset();
    // Lets an exception from a hook reach the test instead of passing unnoticed.
    world.SetRethrowHookErrors(true);
  }
  GameObject& Get(const std::string& path) {
    GameObject* object = world.Find(path);
    // Throws with the path, so a wrong path ends the test with a readable message and not with a
    // null dereference.
    if (!object) {
      throw std::runtime_error("missing " + path);
    }
    return *object;
  }
  GameObject& Template(const std::string& holder, const std::string& name) {
    // For example "enemy" and "Enemy" give "/__templates/enemy/Enemy": the template's key, then
    // the name of its root object.
    return Get("/__templates/" + holder + "/" + name);
  }

  World world;
};

TEST_F(InstantiateTest, CopiesTheWholeSubtreeWithItsFields) {
  GameObject& enemy = Instantiate(Template("enemy", "Enemy"));

  EXPECT_EQ(enemy.Name(), "Enemy");
  EXPECT_EQ(enemy.Tag(), "Enemy");
  EXPECT_EQ(enemy.transform().Parent(), nullptr);
  EXPECT_TRUE(enemy.ActiveInHierarchy());
  EXPECT_TRUE(Near(enemy.transform().Position(), {0, 1, 0}));
  GameObject& body = enemy.transform().Child(0).gameObject();
  GameObject& hand = body.transform().Child(0).gameObject();
  EXPECT_EQ(body.Name(), "Body");
  EXPECT_TRUE(Near(body.transform().LocalScale(), {2, 2, 2}));
  EXPECT_FALSE(hand.ActiveSelf());
  // The hand sits at x 1 inside a body scaled by 2 under an enemy at height 1, which gives (2, 1,
  // 0).
  EXPECT_TRUE(Near(hand.transform().Position(), {2, 1, 0}));

  const Tuning& tuning = *body.GetComponent<Tuning>();
  EXPECT_EQ(tuning.count, 9);
  ASSERT_EQ(tuning.waves.size(), 2u);
  EXPECT_EQ(tuning.waves[0].count, 2);
  // The scene does not set this curve, so the two keys are the component's own default.
  EXPECT_EQ(tuning.ease.Keys().size(), 2u);
}

TEST_F(InstantiateTest, InnerReferencesPointAtTheCopyAndOuterOnesAreKept) {
  GameObject& original = Template("enemy", "Enemy");
  GameObject& enemy = Instantiate(original);
  GameObject& body = enemy.transform().Child(0).gameObject();
  Transform& hand = body.transform().Child(0);

  const Linker& linker = *enemy.GetComponent<Linker>();
  EXPECT_EQ(linker.target.Get(), &hand);
  EXPECT_EQ(linker.tuning.Get(), body.GetComponent<Tuning>());
  EXPECT_EQ(linker.any.Get(), enemy.GetComponent<HookProbe>());
  // Arena is not part of the copied subtree, so the copy shares the very same object with the
  // template.
  EXPECT_EQ(linker.object.Get(), &Get("/Arena"));
  ASSERT_EQ(linker.route.size(), 2u);
  EXPECT_EQ(linker.route[0].Get(), &body.transform());
  EXPECT_EQ(linker.route[1].Get(), &Get("/Arena/Spawn").transform());
  const Tuning& tuning = *body.GetComponent<Tuning>();
  // References inside a list of records must be remapped too, not just those held directly by a
  // component.
  EXPECT_EQ(tuning.waves[0].spawn.Get(), &hand);
  EXPECT_EQ(tuning.waves[1].spawn.Get(), &Get("/Arena/Spawn").transform());

  // The template itself still points at its own parts.
  const Linker& source = *original.GetComponent<Linker>();
  // The remapping has to write to the copy alone; a change here would break each later copy of the
  // template.
  EXPECT_EQ(source.target.Get(), &Get("/__templates/enemy/Enemy/Body/Hand").transform());
}

TEST_F(InstantiateTest, HooksRunOnceTheCopyIsCompleteAndPlaced) {
  GameObject& enemy = Instantiate(Template("enemy", "Enemy"), {5, 0, 7}, Euler(0, 90, 0));
  const HookProbe& probe = *enemy.GetComponent<HookProbe>();
  // The creation hook already saw its reference remapped to the copy's hand.
  EXPECT_TRUE(probe.watchedWasSet);
  EXPECT_EQ(probe.watched.Get(), &enemy.transform().Child(0).Child(0));
  EXPECT_EQ(HookProbe::journal, (std::vector<std::string>{"create:Enemy", "enable:Enemy"}));
  // The given position replaces the template's (0, 1, 0) and is not added to it, so the height is
  // 0.
  EXPECT_TRUE(Near(enemy.transform().Position(), {5, 0, 7}));
  // A quarter turn about y takes forward from +z to +x.
  EXPECT_TRUE(Near(enemy.transform().Forward(), {1, 0, 0}));
  world.Tick(0.02f);
  // The first-tick hook waits for the world's tick, while the create and enable hooks have already
  // run inside Instantiate.
  EXPECT_EQ(HookProbe::journal.back(), "first:Enemy");
}

TEST_F(InstantiateTest, TheTemplateRootsOwnFlagDecidesWhetherTheCopyIsActive) {
  GameObject& sleeper = Instantiate(Template("sleeper", "sleeper"));
  EXPECT_FALSE(sleeper.ActiveSelf());
  EXPECT_TRUE(HookProbe::journal.empty());
  // The creation hook was held back, not lost: it runs on the first activation, ahead of the
  // enable hook.
  sleeper.SetActive(true);
  EXPECT_EQ(HookProbe::journal, (std::vector<std::string>{"create:sleeper", "enable:sleeper"}));
}

TEST_F(InstantiateTest, ACopyOfACopyPointsAtItsOwnParts) {
  GameObject& first = Instantiate(Template("enemy", "Enemy"));
  // Changes the first copy through its own reference. The template still has 9, so finding 42 in
  // the second copy shows which object it was read from.
  first.GetComponent<Linker>()->tuning->count = 42;
  GameObject& second = Instantiate(first, &Get("/Holder").transform());

  EXPECT_EQ(second.transform().Parent(), &Get("/Holder").transform());
  const Linker& linker = *second.GetComponent<Linker>();
  GameObject& body = second.transform().Child(0).gameObject();
  EXPECT_EQ(linker.tuning.Get(), body.GetComponent<Tuning>());
  EXPECT_EQ(linker.tuning->count, 42);
  EXPECT_EQ(linker.target.Get(), &body.transform().Child(0));
  EXPECT_EQ(linker.object.Get(), &Get("/Arena"));
  // The first copy is untouched.
  EXPECT_EQ(first.GetComponent<Linker>()->target.Get(), &first.transform().Child(0).Child(0));
}

TEST_F(InstantiateTest, ACopyUnderItsOwnOriginalIsCopiedOnce) {
  GameObject& arena = Get("/Arena");
  // The new copy becomes a child of the object being copied. If it were picked up as one of the
  // children to copy, it would contain itself; Arena must end with Spawn and the copy, and the
  // copy with just Spawn.
  GameObject& copy = Instantiate(arena, &arena.transform());
  EXPECT_EQ(arena.transform().ChildCount(), 2);
  EXPECT_EQ(copy.transform().ChildCount(), 1);
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheCopysComponent) {
  Tuning& original =
      *Template("enemy", "Enemy").transform().Child(0).gameObject().GetComponent<Tuning>();
  // Passing a component copies the whole object it sits on, here Body with its hand, and returns
  // the matching component. With no parent given, the copy lands at the top level.
  Tuning& copy = Instantiate(original);
  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.gameObject().Name(), "Body");
  EXPECT_EQ(copy.gameObject().transform().Parent(), nullptr);
  EXPECT_EQ(copy.count, 9);
}

// Left out of the registry on purpose, so that a copy has no way to create one.
class Unlisted : public Component {};

TEST_F(InstantiateTest, UnregisteredComponentFailsAndLeavesNoHalfCopy) {
  GameObject& odd = world.CreateObject("Odd");
  // Placed on a child, so the root has a valid part to copy and a failure could leave it half
  // done.
  world.CreateObject("Child", &odd.transform()).AddComponent<Unlisted>();
  const std::size_t before = world.Objects().size();
  try {
    Instantiate(odd);
    FAIL() << "an unregistered component was copied";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Unlisted is not registered"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(world.Objects().size(), before);
}

// Visits one more field when `extra` is set; `extra` itself is not a field, so a copy of a
// component with it set visits fewer fields than its original.
class Uneven : public Component {
 public:
  bool extra = false;
  int first = 1;
  int second = 2;

  void Fields(FieldVisitor& visitor) override {
    visitor.Field("first", first);
    // With extra set the original visits two fields, but the copy starts with extra off and visits
    // one. That leaves the value of second unread, which must be reported as a logic error.
    if (extra) {
      visitor.Field("second", second);
    }
  }
};

TEST_F(InstantiateTest, AFailedFieldCopyLeavesNothingForTheNextCopy) {
  // Registered so that the copy gets past creating the component and fails at its fields.
  ComponentRegistry::Default().Register<Uneven>("Uneven");
  GameObject& odd = world.CreateObject("Odd");
  Uneven& uneven = odd.AddComponent<Uneven>();
  uneven.extra = true;
  uneven.first = 5;
  EXPECT_THROW(Instantiate(odd), std::logic_error);

  // The next copy reads only its own original's fields, not what the failed one left over.
  GameObject& enemy = Template("enemy", "Enemy");
  Tuning& tuning = *enemy.transform().Find("Body")->gameObject().GetComponent<Tuning>();
  // Values left over from the failed copy would be read here first and shift the fields, so count,
  // label and the waves are compared one by one.
  GameObject& copy = Instantiate(enemy);
  const Tuning& copied = *copy.transform().Find("Body")->gameObject().GetComponent<Tuning>();
  EXPECT_EQ(copied.count, tuning.count);
  EXPECT_EQ(copied.label, tuning.label);
  ASSERT_EQ(copied.waves.size(), tuning.waves.size());
  EXPECT_EQ(copied.waves[0].count, tuning.waves[0].count);
}

}  // namespace
}  // namespace bonk::test
