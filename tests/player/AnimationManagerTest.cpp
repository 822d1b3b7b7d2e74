// The character's clips: hammer clip times at the hammer speed, which clip plays, and the
// frozen model of a dead character.
#include <gtest/gtest.h>

#include <ostream>

#include "common/TempDir.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "player/AnimationManager.h"
#include "player/ClipModel.h"

namespace bonk {
namespace {

// Powers of two keep clip times exact.
constexpr float kFrame = 1.0f / 16.0f;

// The test model's clips move the child object Arm, so the arm's local height shows how far the
// playing clip has got, and a height that stays the same shows a frozen model.
class AnimationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetRethrowHookErrors(true);
    // The model cache and the asset roots are static and outlive each test's world. They are
    // cleared before the new root is added, and again in TearDown, so that "character.gltf" comes
    // from this test's folder and not from an earlier one.
    ModelCache::Clear();
    AssetPaths::ClearRoots();
    AssetPaths::AddRoot(folder.Path());
    test::WriteClipModel(folder.Path() / "character.gltf", {{"Walk", 1.0f, true},
                                                            {"Smash", 0.75f, false},
                                                            {"Lift", 0.5f, false},
                                                            {"Dance", 2.0f, true}});
    // The batch holds the creation hooks back until Commit, so the manager already has its
    // animation and clip names when they run.
    World::Batch batch(world);
    GameObject& model = world.CreateObject("Character");
    arm = &world.CreateObject("Arm", &model.transform());
    animation = &model.AddComponent<Animation>();
    animation->model = AssetPath{"character.gltf"};
    manager = &model.AddComponent<AnimationManager>();
    manager->anim = animation;
    manager->walk = "Walk";
    manager->smash = "Smash";
    manager->liftHammer = "Lift";
    manager->dance = "Dance";
    batch.Commit();
  }
  void TearDown() override {
    AssetPaths::ClearRoots();
    ModelCache::Clear();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.Tick(kFrame);
    }
  }
  float ArmHeight() const { return arm->transform().LocalPosition().y; }

  test::TempDir folder;
  World world;
  GameObject* arm = nullptr;
  Animation* animation = nullptr;
  AnimationManager* manager = nullptr;
};

TEST_F(AnimationManagerTest, FirstFrameSpeedsUpOnlyTheHammerClips) {
  world.Tick(kFrame);
  EXPECT_EQ(animation->State("Smash").speed, 2.0f);
  EXPECT_EQ(animation->State("Lift").speed, 2.0f);
  EXPECT_EQ(animation->State("Walk").speed, 1.0f);
  EXPECT_EQ(animation->State("Dance").speed, 1.0f);
}

struct HammerCase {
  float speed;
  float smashTime;
  float liftTime;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HammerCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const HammerCase& c, std::ostream* out) {
  *out << "speed " << c.speed;
}

class AnimationManagerSpeedTest : public AnimationManagerTest,
                                  public ::testing::WithParamInterface<HammerCase> {};

TEST_P(AnimationManagerSpeedTest, HammerClipTimesAreTheLengthsAtTheHammerSpeed) {
  // Set before the first tick, after which the hammer clips' states carry the speed. The expected
  // times are clip length over speed: at 4, Smash takes 0.75 / 4 = 0.1875 s and Lift 0.5 / 4 =
  // 0.125 s.
  manager->speed = GetParam().speed;
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(manager->PlaySmash(), GetParam().smashTime);
  EXPECT_FLOAT_EQ(manager->PlayLiftHammer(), GetParam().liftTime);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimationManagerSpeedTest,
                         ::testing::Values(HammerCase{2.0f, 0.375f, 0.25f},
                                           HammerCase{1.0f, 0.75f, 0.5f},
                                           HammerCase{4.0f, 0.1875f, 0.125f}));

TEST_F(AnimationManagerTest, SmashPlaysForExactlyTheTimeItReturns) {
  world.Tick(kFrame);
  const float smashTime = manager->PlaySmash();  // 6 frames
  // At the default speed of 2 each frame advances the clip by 2/16 s, so five frames reach 0.625 s
  // of 0.75 s, which is 5/6 of the arm's rise.
  Frames(5);
  EXPECT_TRUE(animation->IsPlaying("Smash"));
  EXPECT_NEAR(ArmHeight(), 5.0f / 6.0f, 1e-4f);
  // The sixth frame lands exactly on 0.75 s. Smash does not loop, so it stops there and leaves the
  // arm at its end height.
  Frames(1);
  EXPECT_FLOAT_EQ(smashTime, 6 * kFrame);
  EXPECT_FALSE(animation->IsPlaying("Smash"));
  EXPECT_NEAR(ArmHeight(), 1.0f, 1e-4f);
}

TEST_F(AnimationManagerTest, EachPlayStopsTheOtherClips) {
  world.Tick(kFrame);
  // No frame runs between the plays below, so a clip that is no longer playing was stopped by the
  // next call and did not simply run out.
  manager->PlayWalk();
  EXPECT_TRUE(animation->IsPlaying("Walk"));
  manager->PlaySmash();
  EXPECT_FALSE(animation->IsPlaying("Walk"));
  EXPECT_TRUE(animation->IsPlaying("Smash"));
  manager->PlayLiftHammer();
  EXPECT_FALSE(animation->IsPlaying("Smash"));
  EXPECT_TRUE(animation->IsPlaying("Lift"));
  manager->PlayDanceAnimatin();
  EXPECT_FALSE(animation->IsPlaying("Lift"));
  EXPECT_TRUE(animation->IsPlaying("Dance"));
  manager->StopAnimation();
  EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationManagerTest, DeadCharacterStaysStillUntilRevived) {
  world.Tick(kFrame);
  manager->PlayerDied();
  manager->PlayWalk();  // started while dead
  // Walk runs at speed 1, so these four frames would cover a quarter of its length and visibly
  // raise the arm if the character were not frozen.
  Frames(4);
  EXPECT_EQ(ArmHeight(), 0.0f);

  // Walk is not played again after this: the clip started while dead has to move the arm once the
  // character is revived.
  manager->RevivePlayer();
  Frames(4);
  EXPECT_GT(ArmHeight(), 0.0f);
}

}  // namespace
}  // namespace bonk
