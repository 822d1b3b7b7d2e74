// The debug view's inspector without pixels: the object tree, a component's fields as rows,
// edits written back through the field lists, editor commands and validation runs.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TestGadget.h"
#include "camera_hud/CameraFollow.h"
#include "enemies/ObjectSpawner.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/window/debug/DebugInspector.h"
#include "platform/window/debug/FieldRows.h"
#include "player/BoneTransformRestore.h"

namespace bonk::test {
namespace {

// Its validation hook fails, logs, or halves a value, as asked.
class Checked final : public Component {
 public:
  // One outcome per value, so a test can produce each kind of validation note by itself.
  enum class Does { Nothing, Throw, Warn, Halve };
  Does does = Does::Nothing;
  int amount = 8;

  // Only amount is listed, so it is the one value whose change validation can report; does never
  // appears as a row or in a note.
  void Fields(FieldVisitor& visitor) override { visitor.Field("amount", amount); }
  void OnValidate() override {
    switch (does) {
      case Does::Nothing:
        break;
      case Does::Throw:
        throw std::runtime_error("no spawn points");
      case Does::Warn:
        Log::Warning("amount {} looks high", amount);
        break;
      case Does::Halve:
        amount /= 2;
        break;
    }
  }
};

// The result points into rows, so it is valid only while that vector lives unchanged. It is null
// when no path matches, and callers that dereference it at once rely on the path being there.
const FieldRow* RowAt(const std::vector<FieldRow>& rows, std::string_view path) {
  for (const FieldRow& row : rows) {
    if (row.path == path) {
      return &row;
    }
  }
  return nullptr;
}

class DebugInspectorTest : public ::testing::Test {
 protected:
  // Declared before the inspector, which is built on it and so has to be destroyed first.
  World world;
  DebugInspector inspector{world};
};

TEST_F(DebugInspectorTest, TreeListsObjectsDepthFirstWithTheirActiveFlags) {
  GameObject& arena = world.CreateObject("Arena");
  GameObject& spawns = world.CreateObject("Spawns", &arena.transform());
  world.CreateObject("Spawn1", &spawns.transform());
  GameObject& hidden = world.CreateObject("Hidden", &arena.transform());
  world.CreateObject("Player");
  GameObject& gone = world.CreateObject("Gone");
  hidden.SetActive(false);
  // Moves Spawns behind Hidden, so the expected order differs from the order of creation and shows
  // that the tree follows sibling order.
  spawns.transform().SetAsLastSibling();
  // No Tick follows, so a destroyed object has to leave the tree at once; the expected rows have
  // no entry for it.
  world.Destroy(gone);

  struct Expected {
    std::string name;
    int depth;
    bool activeSelf;
    bool activeInHierarchy;
    bool hasChildren;
  };
  // An inactive object keeps its row and only its flags change. Depth counts the ancestors: Spawn1
  // lies under Spawns under Arena, so it has depth 2.
  const std::vector<Expected> expected = {
      {"Arena", 0, true, true, true},   {"Hidden", 1, false, false, false},
      {"Spawns", 1, true, true, true},  {"Spawn1", 2, true, true, false},
      {"Player", 0, true, true, false},
  };
  const std::vector<ObjectRow> rows = inspector.Tree();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].depth, expected[i].depth);
    EXPECT_EQ(rows[i].activeSelf, expected[i].activeSelf);
    EXPECT_EQ(rows[i].activeInHierarchy, expected[i].activeInHierarchy);
    EXPECT_EQ(rows[i].hasChildren, expected[i].hasChildren);
  }
  // The names alone would not show that a row refers to the right object, so its handle is
  // compared with a lookup by path.
  EXPECT_EQ(rows[3].object.Get(), world.Find("/Arena/Spawns/Spawn1"));
}

TEST_F(DebugInspectorTest, SelectedComponentShowsEveryFieldWithItsValue) {
  GameObject& aim = world.CreateObject("Aim");
  GameObject& object = world.CreateObject("Gadget");
  auto& gadget = object.AddComponent<Gadget>();
  gadget.target = aim.transform();
  gadget.turn = Euler(0.0f, 90.0f, 0.0f);
  // Changes one element only: waves[1].count has to show 4 while waves[0].count keeps its default
  // of 1.
  gadget.waves[1].count = 4;
  inspector.Select(&object);

  const std::vector<DebugInspector::ComponentPanel> panels = inspector.Components();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].typeName, "Gadget");
  EXPECT_TRUE(panels[0].commands.empty());

  struct Expected {
    std::string path;
    FieldKind kind;
    int depth;
    std::string text;
  };
  // A list gets a row with its length, followed by a row for each element one level deeper and
  // that element's fields at depth 2. Names, asset paths and other text are told apart by their
  // form: enumerations show the value's name, text and assets stand in quotes, references show the
  // object's path, and a curve shows just its number of keys.
  const std::vector<Expected> expected = {
      {"armed", FieldKind::Bool, 0, "false"},
      {"charges", FieldKind::Int, 0, "3"},
      {"speed", FieldKind::Float, 0, "1.5"},
      {"label", FieldKind::Text, 0, "\"gadget\""},
      {"size", FieldKind::Vec2, 0, "(1, 2)"},
      {"offset", FieldKind::Vec3, 0, "(0, 1, 0)"},
      {"tint", FieldKind::Colour, 0, "(1, 0, 0, 1)"},
      {"turn", FieldKind::Rotation, 0, "(0, 90, 0)"},
      {"mood", FieldKind::Enum, 0, "Calm"},
      {"target", FieldKind::Reference, 0, "/Aim"},
      {"model", FieldKind::Asset, 0, "\"models/box.glb\""},
      {"ease", FieldKind::Curve, 0, "2 keys"},
      {"waves", FieldKind::List, 0, "2 items"},
      {"waves[0]", FieldKind::Record, 1, ""},
      {"waves[0].count", FieldKind::Int, 2, "1"},
      {"waves[0].delay", FieldKind::Float, 2, "0.5"},
      {"waves[1]", FieldKind::Record, 1, ""},
      {"waves[1].count", FieldKind::Int, 2, "4"},
      {"waves[1].delay", FieldKind::Float, 2, "0.5"},
  };
  const std::vector<FieldRow>& rows = panels[0].fields;
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(rows[i].path, expected[i].path);
    EXPECT_EQ(rows[i].kind, expected[i].kind);
    EXPECT_EQ(rows[i].depth, expected[i].depth);
    EXPECT_EQ(FieldRowText(rows[i]), expected[i].text);
  }
  // The names stand in index order, and an edit picks one by its index, so 2 means Sleepy.
  EXPECT_EQ(RowAt(rows, "mood")->choices, (std::vector<std::string>{"Calm", "Angry", "Sleepy"}));
  // The path addresses a field from the component down and is what edits use. The label is just
  // its last part, for display under the parent row.
  EXPECT_EQ(RowAt(rows, "waves[1].count")->label, "count");
  EXPECT_EQ(RowAt(rows, "waves[1]")->label, "[1]");
}

TEST_F(DebugInspectorTest, EditsReachTheComponent) {
  GameObject& object = world.CreateObject("Gadget");
  auto& gadget = object.AddComponent<Gadget>();
  inspector.Select(&object);

  // Each edit is checked twice: took looks at the component's own field, shows at the text of a
  // row read afterwards. Either alone could pass while the other side is wrong.
  struct Case {
    std::string path;
    FieldValue value;
    std::function<bool(const Gadget&)> took;
    // What the inspector shows afterwards.
    std::string shows;
  };
  // The order matters, because all cases edit one gadget. Setting waves to 3 adds the element that
  // waves[2].count then edits, and setting it to 1 drops it again. Enumerations and list lengths
  // are edited as whole numbers, rotations as Euler angles in degrees.
  const std::vector<Case> cases = {
      {"armed", true, [](const Gadget& g) { return g.armed; }, "true"},
      {"charges", 9, [](const Gadget& g) { return g.charges == 9; }, "9"},
      {"speed", 4.25f, [](const Gadget& g) { return g.speed == 4.25f; }, "4.25"},
      {"label", std::string("box"), [](const Gadget& g) { return g.label == "box"; }, "\"box\""},
      {"size", glm::vec2(3, 4), [](const Gadget& g) { return g.size == glm::vec2(3, 4); },
       "(3, 4)"},
      {"offset", glm::vec3(1, 2, 3), [](const Gadget& g) { return g.offset == glm::vec3(1, 2, 3); },
       "(1, 2, 3)"},
      {"tint", glm::vec4(0, 0, 1, 0.5f),
       [](const Gadget& g) { return g.tint == glm::vec4(0, 0, 1, 0.5f); }, "(0, 0, 1, 0.5)"},
      {"turn", glm::vec3(0, 90, 0),
       [](const Gadget& g) { return Angle(g.turn, Euler(0.0f, 90.0f, 0.0f)) < 0.01f; },
       "(0, 90, 0)"},
      {"mood", 2, [](const Gadget& g) { return g.mood == Mood::Sleepy; }, "Sleepy"},
      {"model", std::string("models/other.glb"),
       [](const Gadget& g) { return g.model.path == "models/other.glb"; }, "\"models/other.glb\""},
      {"waves[1].delay", 2.0f,
       [](const Gadget& g) { return g.waves[1].delay == 2.0f && g.waves[0].delay == 0.5f; }, "2"},
      {"waves", 3, [](const Gadget& g) { return g.waves.size() == 3 && g.waves[2].count == 1; },
       "3 items"},
      {"waves[2].count", 7, [](const Gadget& g) { return g.waves[2].count == 7; }, "7"},
      {"waves", 1, [](const Gadget& g) { return g.waves.size() == 1 && g.waves[0].delay == 0.5f; },
       "1 item"},
  };
  for (const Case& edit : cases) {
    SCOPED_TRACE(edit.path);
    EXPECT_TRUE(inspector.SetComponentField(gadget, edit.path, edit.value));
    EXPECT_TRUE(edit.took(gadget));
    // Rows hold the values from the time they were built, so they are read again after each edit.
    const std::vector<FieldRow> rows = inspector.Components()[0].fields;
    ASSERT_NE(RowAt(rows, edit.path), nullptr);
    EXPECT_EQ(FieldRowText(*RowAt(rows, edit.path)), edit.shows);
  }
}

TEST_F(DebugInspectorTest, RefusedEditsChangeNothing) {
  GameObject& aim = world.CreateObject("Aim");
  GameObject& object = world.CreateObject("Gadget");
  auto& gadget = object.AddComponent<Gadget>();
  gadget.target = aim.transform();
  inspector.Select(&object);
  // A copy of the rows taken before the edits, compared with a fresh set at the end.
  const std::vector<FieldRow> before = inspector.Components()[0].fields;

  struct Case {
    std::string why;
    std::string path;
    FieldValue value;
  };
  // Types have to match exactly: the whole number 3 is refused for the float speed, and 2.0f for a
  // list length. Mood has three names, so its indices run from 0 to 2, and a gadget starts with
  // two waves, so waves[2] is one past the end.
  const std::vector<Case> cases = {
      {"a number of the wrong type", "speed", 3},
      {"an enumeration index past its names", "mood", 7},
      {"a negative enumeration index", "mood", -1},
      {"a reference, which is shown only", "target", FieldValue{}},
      {"a curve, which is shown only", "ease", 1.0f},
      {"a negative list length", "waves", -1},
      {"a list length of the wrong type", "waves", 2.0f},
      {"a field the component does not have", "speeed", 1.0f},
      {"an element past the list's end", "waves[2].count", 1},
  };
  for (const Case& edit : cases) {
    SCOPED_TRACE(edit.why);
    EXPECT_FALSE(inspector.SetComponentField(gadget, edit.path, edit.value));
  }
  const std::vector<FieldRow> after = inspector.Components()[0].fields;
  ASSERT_EQ(after.size(), before.size());
  // All rows are compared, not just those named in the cases, so an edit that is refused but still
  // touches another field is caught too.
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(FieldRowText(after[i]), FieldRowText(before[i])) << after[i].path;
  }
  // The row shows the target's path as text, so the reference itself is compared as well.
  EXPECT_EQ(gadget.target.Get(), &aim.transform());
}

TEST_F(DebugInspectorTest, EditsNeedTheComponentToBeOnTheSelectedObject) {
  auto& mine = world.CreateObject("Mine").AddComponent<Gadget>();
  auto& other = world.CreateObject("Other").AddComponent<Gadget>();
  EXPECT_FALSE(inspector.SetComponentField(mine, "speed", 2.0f)) << "nothing is selected";
  inspector.Select(&mine.gameObject());
  // Both objects carry a Gadget with the same fields, so the refusal has to depend on which object
  // the component sits on and not on its type.
  EXPECT_FALSE(inspector.SetComponentField(other, "speed", 2.0f));
  EXPECT_FALSE(inspector.SetComponentEnabled(other, false));
  // A false result is not enough by itself; the component must also be left as it was, with its
  // speed at the default 1.5.
  EXPECT_EQ(other.speed, 1.5f);
  EXPECT_TRUE(other.IsEnabled());
  EXPECT_TRUE(inspector.SetComponentEnabled(mine, false));
  EXPECT_FALSE(mine.IsEnabled());
}

TEST_F(DebugInspectorTest, TransformRowsShowAndMoveTheLocalPose) {
  GameObject& parent = world.CreateObject("Parent");
  // The parent's offset keeps local and world positions apart: the child's local (1, 2, 3) is (11,
  // 2, 3) in the world, and the rows have to show the local one.
  parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
  GameObject& child = world.CreateObject("Child", &parent.transform());
  child.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  child.transform().SetLocalScale(glm::vec3(2.0f));
  inspector.Select(&child);

  const std::vector<FieldRow> rows = inspector.TransformRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(FieldRowText(*RowAt(rows, "position")), "(1, 2, 3)");
  EXPECT_EQ(FieldRowText(*RowAt(rows, "rotation")), "(0, 0, 0)");
  EXPECT_EQ(FieldRowText(*RowAt(rows, "scale")), "(2, 2, 2)");

  // Written as a local position: (0, 5, 0) under a parent at (10, 0, 0) ends up at (10, 5, 0) in
  // the world.
  EXPECT_TRUE(inspector.SetTransformField("position", glm::vec3(0.0f, 5.0f, 0.0f)));
  EXPECT_TRUE(inspector.SetTransformField("rotation", glm::vec3(0.0f, 45.0f, 0.0f)));
  EXPECT_EQ(child.transform().Position(), glm::vec3(10.0f, 5.0f, 0.0f));
  // The angle passes through a conversion to a quaternion, so the rotations are compared by the
  // angle between them, with a small tolerance.
  EXPECT_LT(Angle(child.transform().LocalRotation(), Euler(0.0f, 45.0f, 0.0f)), 0.01f);
  // The scale was not edited, so writing position and rotation must leave it alone.
  EXPECT_EQ(child.transform().LocalScale(), glm::vec3(2.0f));

  EXPECT_TRUE(inspector.SetActive(false));
  EXPECT_FALSE(child.ActiveSelf());
}

TEST_F(DebugInspectorTest, SelectionOfADestroyedObjectIsDropped) {
  GameObject& object = world.CreateObject("Short-lived");
  object.AddComponent<Gadget>();
  inspector.Select(&object);
  // The selection has to read as empty straight after Destroy, before a Tick has run, and has to
  // stay empty after one.
  world.Destroy(object);
  EXPECT_EQ(inspector.Selected(), nullptr);
  EXPECT_TRUE(inspector.Components().empty());
  EXPECT_TRUE(inspector.TransformRows().empty());
  world.Tick(0.02f);
  EXPECT_EQ(inspector.Selected(), nullptr);
  // With nothing selected there is no object to act on, so the call reports false.
  EXPECT_FALSE(inspector.SetActive(true));
}

TEST_F(DebugInspectorTest, CameraCommandsStoreTheCurrentLocalPose) {
  GameObject& rig = world.CreateObject("Rig");
  // The rig's height separates the local pose from the world pose. A command that stored the world
  // position would give (0, 70, -15) instead of the expected (0, 20, -15).
  rig.transform().SetPosition({0.0f, 50.0f, 0.0f});
  GameObject& eye = world.CreateObject("Camera", &rig.transform());
  auto& follow = eye.AddComponent<CameraFollow>();
  inspector.Select(&eye);

  const std::vector<DebugInspector::ComponentPanel> panels = inspector.Components();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].commands, (std::vector<std::string>{"SetFollowCords", "SetPlayerCords"}));
  EXPECT_EQ(FieldRowText(*RowAt(panels[0].fields, "speed")), "0.5");

  eye.transform().SetLocalPosition({0.0f, 20.0f, -15.0f});
  eye.transform().SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
  // An empty string means that the command ran; otherwise the result is a message about the
  // failure.
  EXPECT_EQ(inspector.RunCommand(follow, "SetFollowCords"), "");
  EXPECT_EQ(follow.followPosition, glm::vec3(0.0f, 20.0f, -15.0f));
  EXPECT_LT(Angle(follow.followRotation, Euler(40.0f, 0.0f, 0.0f)), 0.01f);
  // Each command may write only its own pair of fields. The player position is still zero here,
  // and the follow position is checked again after the second command.
  EXPECT_EQ(follow.playerPosition, glm::vec3(0.0f));

  eye.transform().SetLocalPosition({3.0f, 4.0f, 5.0f});
  EXPECT_EQ(inspector.RunCommand(follow, "SetPlayerCords"), "");
  EXPECT_EQ(follow.playerPosition, glm::vec3(3.0f, 4.0f, 5.0f));
  EXPECT_EQ(follow.followPosition, glm::vec3(0.0f, 20.0f, -15.0f));

  // An unknown command name is answered with a message, not ignored.
  EXPECT_NE(inspector.RunCommand(follow, "SetCords"), "");
}

TEST_F(DebugInspectorTest, BoneCommandsRecordAndRestoreThePose) {
  GameObject& hips = world.CreateObject("Hips");
  GameObject& spine = world.CreateObject("Spine", &hips.transform());
  spine.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  GameObject& model = world.CreateObject("Model");
  auto& restore = model.AddComponent<BoneTransformRestore>();
  // Only the hips are listed as a root. The spine must be restored as well, so recording has to
  // cover the bones below a root.
  restore.rootBones = {hips.transform()};
  inspector.Select(&model);
  ASSERT_EQ(inspector.Components()[0].commands,
            (std::vector<std::string>{"StoreBoneInitialTransform", "RestoreBonesTransform"}));

  EXPECT_EQ(inspector.RunCommand(restore, "StoreBoneInitialTransform"), "");
  // Both bones are moved, the child in its local space and the root in the world, so that
  // restoring only one of them would be noticed.
  spine.transform().SetLocalPosition({0.0f, 3.0f, 1.0f});
  hips.transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(inspector.RunCommand(restore, "RestoreBonesTransform"), "");
  EXPECT_EQ(hips.transform().Position(), glm::vec3(0.0f));
  // A world position depends on both bones: with only the hips restored, the spine would be at (0,
  // 3, 1).
  EXPECT_EQ(spine.transform().Position(), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(DebugInspectorTest, AFailingCommandIsReportedAndIsNoHookError) {
  GameObject& hips = world.CreateObject("Hips");
  GameObject& model = world.CreateObject("Model");
  auto& restore = model.AddComponent<BoneTransformRestore>();
  // Bones added after the pose was recorded have no entry to go back to.
  restore.rootBones = {hips.transform()};
  // Empties the recorded poses while the hips stay listed as a root, so that restoring has no
  // entry for them.
  restore.initialRotPos.clear();
  inspector.Select(&model);

  const std::string failure = inspector.RunCommand(restore, "RestoreBonesTransform");
  // The message has to name both the command and the object's path, so that a reader can tell what
  // failed and where.
  EXPECT_NE(failure.find("RestoreBonesTransform"), std::string::npos) << failure;
  EXPECT_NE(failure.find("/Model"), std::string::npos) << failure;
  // The inspector reports the failure to its caller, so the world's count of hook errors must not
  // rise.
  EXPECT_EQ(world.HookErrorCount(), 0);
}

TEST_F(DebugInspectorTest, ValidationListsFailuresWarningsAndChangedValues) {
  struct Case {
    Checked::Does does;
    std::string expected;
    bool problem;
  };
  // Failures and warnings are marked as problems. A value changed by the hook is only reported, as
  // its old and new value.
  const std::vector<Case> cases = {
      {Checked::Does::Throw, "OnValidate failed: no spawn points", true},
      {Checked::Does::Warn, "amount 8 looks high", true},
      {Checked::Does::Halve, "amount: 8 -> 4", false},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.expected);
    // Each case gets its own world and inspector, so components, notes and error counts from one
    // case cannot reach the next.
    World scene;
    DebugInspector view(scene);
    GameObject& object = scene.CreateObject("Spawner");
    object.AddComponent<Checked>().does = item.does;
    view.Select(&object);
    const std::vector<ValidationNote> notes = view.ValidateSelected();
    ASSERT_EQ(notes.size(), 1u);
    // The object's path and the component's type name, separated by a space.
    EXPECT_EQ(notes[0].where, "/Spawner Checked");
    EXPECT_EQ(notes[0].text, item.expected);
    EXPECT_EQ(notes[0].problem, item.problem);
    // Holds for the throwing case too: the exception becomes a note and is not counted as a hook
    // error.
    EXPECT_EQ(scene.HookErrorCount(), 0);
  }
}

TEST_F(DebugInspectorTest, ValidatingTheSelectionLeavesOtherObjectsAlone) {
  GameObject& first = world.CreateObject("First");
  auto& mine = first.AddComponent<Checked>();
  mine.does = Checked::Does::Halve;
  GameObject& hidden = world.CreateObject("Hidden");
  auto& other = hidden.AddComponent<Checked>();
  other.does = Checked::Does::Halve;
  hidden.SetActive(false);
  // Its hook does nothing and its value does not change, so it must not add a note to the scene's
  // validation below.
  world.CreateObject("Quiet").AddComponent<Checked>();
  inspector.Select(&first);

  EXPECT_EQ(inspector.ValidateSelected().size(), 1u);
  EXPECT_EQ(mine.amount, 4);
  // The hidden object's hook would halve its value if it ran, so 8 shows that only the selection
  // was validated.
  EXPECT_EQ(other.amount, 8);

  // The whole scene includes inactive objects, as the editor's validation does.
  const std::vector<ValidationNote> notes = inspector.ValidateScene();
  ASSERT_EQ(notes.size(), 2u);
  // Validation really runs the hook and keeps its changes: the first run took this amount from 8
  // to 4, so the second starts at 4 and ends at 2.
  EXPECT_EQ(notes[0].text, "amount: 4 -> 2");
  EXPECT_EQ(notes[1].where, "/Hidden Checked");
  EXPECT_EQ(other.amount, 4);
}

TEST_F(DebugInspectorTest, GameValidationHookShowsTheValueItLowered) {
  GameObject& object = world.CreateObject("Scenery");
  auto& spawner = object.AddComponent<ObjectSpawner>();
  // Two points against the five objects asked for below: the hook lowers the number to the count
  // of points, and the note shows 5 -> 2.
  spawner.spawnPoints = {world.CreateObject("P1").transform(),
                         world.CreateObject("P2").transform()};
  spawner.numbersOfObjects = 5;
  inspector.Select(&object);
  const std::vector<ValidationNote> notes = inspector.ValidateSelected();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].text, "numbersOfObjects: 5 -> 2");
  EXPECT_EQ(spawner.numbersOfObjects, 2);
}

}  // namespace
}  // namespace bonk::test
