// Recording a skeleton's pose at creation and putting moved bones back.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <stdexcept>

#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "player/BoneTransformRestore.h"

namespace bonk {
namespace {

// Compares world poses, so a bone that is right relative to its parent still fails when the parent
// is off. The tolerances absorb the rounding of converting between world and local space.
void ExpectPose(const Transform& bone, const PositionRotation& pose) {
  EXPECT_NEAR(glm::distance(bone.Position(), pose.position), 0.0f, 1e-4f)
      << bone.gameObject().Name();
  EXPECT_NEAR(Angle(bone.Rotation(), pose.rotation), 0.0f, 0.05f) << bone.gameObject().Name();
}

// Hips -> Spine -> Head, Hips -> Tail (inactive) -> TailTip, and a second root Prop.
class BoneTransformRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetRethrowHookErrors(true);
    hips.transform().SetPosition({1.0f, 2.0f, 3.0f});
    spine.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    spine.transform().SetLocalRotation(Euler(10.0f, 20.0f, 0.0f));
    head.transform().SetLocalPosition({0.0f, 0.5f, 0.2f});
    tail.transform().SetLocalPosition({0.0f, 0.0f, -1.0f});
    // Tail stays out of the recordings that start at Hips, and TailTip with it, although TailTip's
    // own flag is still on.
    tail.SetActive(false);
    prop.transform().SetPosition({-4.0f, 0.0f, 0.0f});
  }

  // Adds the component the way a scene does: fields set before the creation hook runs.
  BoneTransformRestore& AddRestore(std::vector<Ref<Transform>> roots) {
    World::Batch batch(world);
    auto& restore = world.CreateObject("Model").AddComponent<BoneTransformRestore>();
    restore.rootBones = std::move(roots);
    // Commit runs the creation hook, which does the first recording, so initialRotPos is already
    // filled when this returns.
    batch.Commit();
    return restore;
  }

  // Members are initialised in the order of declaration: the world has to come before the objects
  // it creates, and each parent before its children.
  World world;
  GameObject& hips = world.CreateObject("Hips");
  GameObject& spine = world.CreateObject("Spine", &hips.transform());
  GameObject& head = world.CreateObject("Head", &spine.transform());
  GameObject& tail = world.CreateObject("Tail", &hips.transform());
  GameObject& tailTip = world.CreateObject("TailTip", &tail.transform());
  GameObject& prop = world.CreateObject("Prop");
};

TEST_F(BoneTransformRestoreTest, CreationRecordsActiveBonesDepthFirst) {
  auto& restore = AddRestore({hips.transform(), prop.transform()});
  ASSERT_EQ(restore.initialRotPos.size(), 4u);
  ExpectPose(hips.transform(), restore.initialRotPos[0]);
  ExpectPose(spine.transform(), restore.initialRotPos[1]);
  ExpectPose(head.transform(), restore.initialRotPos[2]);
  ExpectPose(prop.transform(), restore.initialRotPos[3]);
}

TEST_F(BoneTransformRestoreTest, RestorePutsMovedBonesBackIncludingOnesWhoseParentsMoved) {
  auto& restore = AddRestore({hips.transform(), prop.transform()});
  // A copy, so the checks below compare with the poses from creation whatever the restore does to
  // the component's own list.
  const std::vector<PositionRotation> recorded = restore.initialRotPos;

  hips.transform().SetPosition({7.0f, 0.0f, -2.0f});
  hips.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  // Spine and Head are displaced twice, by their own change and by that of Hips. Since the
  // recorded poses are in world space, a parent has to be put back before its children, or moving
  // it later would drag them away again.
  spine.transform().SetLocalRotation(Euler(-30.0f, 0.0f, 45.0f));
  head.transform().SetLocalPosition({0.3f, 0.1f, 0.0f});
  prop.transform().SetPosition({0.0f, 5.0f, 0.0f});

  restore.RestoreBonesTransform();
  // The index counts the entries used up: Hips, Spine, Head and Prop.
  EXPECT_EQ(restore.index, 4);
  ExpectPose(hips.transform(), recorded[0]);
  ExpectPose(spine.transform(), recorded[1]);
  ExpectPose(head.transform(), recorded[2]);
  ExpectPose(prop.transform(), recorded[3]);
}

TEST_F(BoneTransformRestoreTest, RecordingAgainKeepsOnlyTheSecondRecording) {
  auto& restore = AddRestore({hips.transform()});
  hips.transform().SetPosition({0.0f, 9.0f, 0.0f});
  restore.StoreBoneInitialTransform();
  // Three entries for Hips, Spine and Head; appending to the recording made at creation would give
  // six.
  ASSERT_EQ(restore.initialRotPos.size(), 3u);
  EXPECT_EQ(restore.initialRotPos[0].position, glm::vec3(0.0f, 9.0f, 0.0f));
}

TEST_F(BoneTransformRestoreTest, RootWithoutActiveChildrenHasExactlyOneEntry) {
  // Tail is inactive itself, yet as a root it is recorded all the same: the active state only
  // decides which children are followed.
  auto& restore = AddRestore({tail.transform()});
  tailTip.SetActive(false);
  restore.StoreBoneInitialTransform();
  ASSERT_EQ(restore.initialRotPos.size(), 1u);
  tail.transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  restore.RestoreBonesTransform();
  EXPECT_EQ(restore.index, 1);
  ExpectPose(tail.transform(), restore.initialRotPos[0]);
}

TEST_F(BoneTransformRestoreTest, BoneActivatedSinceRecordingStopsTheRestoreAfterEarlierBones) {
  auto& restore = AddRestore({hips.transform()});
  const std::vector<PositionRotation> recorded = restore.initialRotPos;
  hips.transform().SetPosition({0.0f, 0.0f, 0.0f});
  head.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  // The walk now meets five bones, but the recording holds three entries, 0 to 2. Tail comes after
  // Spine and Head and asks for entry 3, which is out of range.
  tail.SetActive(true);

  EXPECT_THROW(restore.RestoreBonesTransform(), std::out_of_range);
  // What was restored before the throw stays restored; nothing is rolled back.
  ExpectPose(hips.transform(), recorded[0]);
  ExpectPose(head.transform(), recorded[2]);
}

TEST_F(BoneTransformRestoreTest, EmptyRootIsReportedByTheCreationHook) {
  // With rethrowing off, the hook's exception is counted by the world instead of leaving Commit,
  // so AddRestore can still return the component.
  world.SetRethrowHookErrors(false);
  const int before = world.HookErrorCount();
  auto& restore = AddRestore({hips.transform(), Ref<Transform>()});
  EXPECT_EQ(world.HookErrorCount(), before + 1);
  // The roots before the empty entry were recorded.
  EXPECT_EQ(restore.initialRotPos.size(), 3u);
  // A direct call does not go through a hook, so the exception reaches the caller. The three
  // recorded bones come first, then the empty root throws.
  EXPECT_THROW(restore.RestoreBonesTransform(), std::invalid_argument);
}

}  // namespace
}  // namespace bonk
