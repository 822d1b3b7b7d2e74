// The animation player on a generated character: clip states, playing a swing to its end,
// looping, speed, and a disabled player that moves nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClipPoseCheck.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/BoneAttachment.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ModelInstance.h"

namespace bonk::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The rotation between two poses in degrees.
float Turned(const glm::quat& a, const glm::quat& b) {
  return Angle(a, b);
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
    world.SetRethrowHookErrors(true);
    World::Batch batch(world);
    character.AddComponent<ModelInstance>().model = AssetPath{"models/char_reg_1.glb"};
    anim = &character.AddComponent<Animation>();
    GameObject& weapon = world.CreateObject("Weapon", &character.transform());
    weapon.AddComponent<BoneAttachment>().bone = "Hand_R";
    batch.Commit();
    arm = FindNode(character.transform(), "UpperArm_R");
    hand = FindNode(character.transform(), "Hand_R");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(hand, nullptr);
  }

  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-5f; t += kFrame) {
      world.Tick(kFrame);
    }
  }

  World world;
  GameObject& character = world.CreateObject("Character");
  Animation* anim = nullptr;
  Transform* arm = nullptr;
  Transform* hand = nullptr;
};

TEST_F(AnimationTest, StatesComeFromTheModelsClips) {
  struct Expected {
    const char* clip;
    float length;
    bool loop;
  };
  for (const Expected& e : {Expected{"walk", 0.8f, true}, Expected{"smash", 0.5f, false},
                            Expected{"liftHammer", 0.4f, false}, Expected{"dance", 1.2f, true}}) {
    SCOPED_TRACE(e.clip);
    ASSERT_TRUE(anim->HasClip(e.clip));
    const AnimationState& state = anim->State(e.clip);
    EXPECT_NEAR(state.length, e.length, 1e-4f);
    EXPECT_EQ(state.loop, e.loop);
    EXPECT_EQ(state.speed, 1.0f);
    EXPECT_FALSE(anim->IsPlaying(e.clip));
  }
  EXPECT_EQ(anim->States().size(), 4u);
}

TEST_F(AnimationTest, SmashSwingsTheArmAndStopsOnItsLastPose) {
  const glm::quat rest = arm->LocalRotation();
  Transform& weapon = hand->Child(0);
  const glm::vec3 weaponAtRest = weapon.Position();
  ASSERT_TRUE(anim->Play("smash"));
  Run(0.1f);
  EXPECT_TRUE(anim->IsPlaying("smash"));
  EXPECT_GT(Turned(arm->LocalRotation(), rest), 20.0f);
  EXPECT_GT(glm::distance(weapon.Position(), weaponAtRest), 0.2f);

  Run(0.45f);
  EXPECT_FALSE(anim->IsPlaying("smash"));
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(anim->State("smash").time, 0.0f);
  // The arm stays down where the swing ended: 45 degrees forward.
  const glm::quat impact = arm->LocalRotation();
  EXPECT_LT(Turned(impact, Euler(-45.0f, 0.0f, 5.0f)), 1.0f);
  Run(0.2f);
  EXPECT_LT(Turned(arm->LocalRotation(), impact), 1e-3f);
}

TEST_F(AnimationTest, SpeedShortensTheClip) {
  anim->State("smash").speed = 2.0f;
  anim->Play("smash");
  Run(0.2f);
  EXPECT_TRUE(anim->IsPlaying("smash"));
  Run(0.1f);
  EXPECT_FALSE(anim->IsPlaying("smash"));
}

TEST_F(AnimationTest, WalkLoopsOnItsPeriod) {
  anim->Play("walk");
  Transform* leg = FindNode(character.transform(), "UpperLeg_L");
  std::vector<glm::quat> poses;
  // Frames at exact multiples of the period: 0.1 s steps, 0.8 s loop.
  for (int i = 0; i < 24; ++i) {
    world.Tick(0.1f);
    poses.push_back(leg->LocalRotation());
  }
  EXPECT_TRUE(anim->IsPlaying("walk"));
  for (int i = 0; i + 8 < 24; ++i) {
    EXPECT_LT(Turned(poses[static_cast<std::size_t>(i)], poses[static_cast<std::size_t>(i + 8)]),
              0.05f)
        << i;
  }
  EXPECT_GT(Turned(poses[0], poses[4]), 30.0f);
}

TEST_F(AnimationTest, PosesFollowTheClipAndStillBonesAreNotMarkedMoved) {
  ASSERT_TRUE(anim->Play("walk"));
  const AnimationClip* walk = nullptr;
  for (const AnimationClip& clip : ModelCache::Get(AssetPath{"models/char_reg_1.glb"})->clips) {
    walk = clip.name == "walk" ? &clip : walk;
  }
  ASSERT_NE(walk, nullptr);
  const std::vector<Transform*> bones = ClipBones(character.transform(), *walk);
  // Every frame, over more than a loop, each bone holds exactly what its channel gives.
  for (int frame = 0; frame < 70; ++frame) {
    world.Tick(kFrame);
    ASSERT_TRUE(HoldsClipPose(*walk, bones, anim->State("walk").time)) << "frame " << frame;
  }

  // Held at one time, the bones keep their pose and nothing below them counts as moved.
  anim->State("walk").speed = 0.0f;
  world.Tick(kFrame);
  std::vector<std::uint64_t> versions;
  for (const Transform* bone : bones) {
    versions.push_back(bone->PoseVersion());
  }
  const std::uint64_t weaponVersion = hand->Child(0).PoseVersion();
  Run(0.2f);
  for (std::size_t c = 0; c < bones.size(); ++c) {
    EXPECT_EQ(bones[c]->PoseVersion(), versions[c]) << walk->channels[c].node;
  }
  EXPECT_EQ(hand->Child(0).PoseVersion(), weaponVersion);

  anim->State("walk").speed = 1.0f;
  const glm::quat held = arm->LocalRotation();
  Run(0.2f);
  EXPECT_GT(Turned(arm->LocalRotation(), held), 1.0f);
}

// A bone put back on its pose with a zero of the other sign, or a last bit off, is posed again
// to exactly the clip's bits: nearly equal is not the same.
TEST_F(AnimationTest, BonesNudgedOffTheirPoseByABitArePosedAgain) {
  Transform* forearm = FindNode(character.transform(), "LowerArm_L");
  ASSERT_NE(forearm, nullptr);
  ASSERT_TRUE(anim->Play("walk"));
  Run(0.1f);
  const glm::quat posed = forearm->LocalRotation();
  const auto bits = [](const glm::quat& q) {
    return std::vector<std::uint32_t>{
        std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
        std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
  };
  // The walk holds this forearm bent about X only, so its y and z are zeros.
  ASSERT_EQ(posed.y, 0.0f);
  ASSERT_EQ(posed.z, 0.0f);
  struct Nudge {
    const char* what;
    std::function<void(glm::quat&)> apply;
  };
  const Nudge nudges[] = {
      {"y's zero of the other sign", [](glm::quat& q) { q.y = -q.y; }},
      {"z's zero of the other sign", [](glm::quat& q) { q.z = -q.z; }},
      {"w a bit off", [](glm::quat& q) { q.w = std::nextafter(q.w, 2.0f); }},
      {"x a bit off", [](glm::quat& q) { q.x = std::nextafter(q.x, -2.0f); }},
  };
  for (const Nudge& nudge : nudges) {
    SCOPED_TRACE(nudge.what);
    glm::quat nudged = posed;
    nudge.apply(nudged);
    forearm->SetLocalUnitRotation(nudged);
    ASSERT_NE(bits(forearm->LocalRotation()), bits(posed));
    world.Tick(kFrame);
    EXPECT_EQ(bits(forearm->LocalRotation()), bits(posed));
  }
}

// A bone held on one pose is not written again, yet it and what hangs from it still show every
// other move: of a child since the last frame, of a parent while the bone kept its pose, or of
// both.
TEST_F(AnimationTest, HeldBonesStillShowWhatMovesAroundThem) {
  const AnimationClip* walk = ModelCache::Get(AssetPath{"models/char_reg_1.glb"})->FindClip("walk");
  ASSERT_NE(walk, nullptr);
  const std::vector<Transform*> bones = ClipBones(character.transform(), *walk);
  Transform& root = character.transform();
  Transform& weapon = hand->Child(0);
  ASSERT_TRUE(anim->Play("walk"));
  Run(0.1f);
  anim->State("walk").speed = 0.0f;
  world.Tick(kFrame);
  struct Move {
    const char* what;
    glm::vec3 rootShift;
    glm::vec3 weaponStep;
  };
  const Move moves[] = {
      {"the weapon slid in the hand", {0.0f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}},
      {"the character stepped aside", {1.5f, 0.0f, -0.5f}, {0.0f, 0.0f, 0.0f}},
      {"both at once", {0.0f, 0.0f, 2.0f}, {0.05f, 0.0f, 0.0f}},
      {"the character stepped again", {-0.25f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    const glm::vec3 handBefore = hand->Position();
    const std::uint64_t handVersion = hand->PoseVersion();
    const std::uint64_t weaponVersion = weapon.PoseVersion();
    const bool rootMoved = move.rootShift != glm::vec3(0.0f);
    if (rootMoved) {
      root.SetLocalPosition(root.LocalPosition() + move.rootShift);
    }
    const glm::vec3 weaponLocal = weapon.LocalPosition() + move.weaponStep;
    weapon.SetLocalPosition(weaponLocal);
    world.Tick(kFrame);

    ASSERT_TRUE(HoldsClipPose(*walk, bones, anim->State("walk").time));
    EXPECT_EQ(hand->PoseVersion() != handVersion, rootMoved);
    EXPECT_NE(weapon.PoseVersion(), weaponVersion);
    const glm::vec3 handShift = hand->Position() - handBefore;
    EXPECT_NEAR(glm::distance(handShift, move.rootShift), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(weapon.Position(), hand->TransformPoint(weaponLocal)), 0.0f, 1e-5f);
  }
}

// Players of one clip share what they sample; each must still hold the pose of its own time,
// whether it started with another, later, or at another pace.
TEST_F(AnimationTest, PlayersOfOneClipEachHoldTheirOwnTimesPose) {
  const AnimationClip* walk = ModelCache::Get(AssetPath{"models/char_reg_1.glb"})->FindClip("walk");
  ASSERT_NE(walk, nullptr);
  struct Player {
    Animation* anim;
    std::vector<Transform*> bones;
  };
  std::vector<Player> players{{anim, {}}};
  for (int i = 0; i < 3; ++i) {
    World::Batch batch(world);
    GameObject& other = world.CreateObject("Other");
    other.AddComponent<ModelInstance>().model = AssetPath{"models/char_reg_1.glb"};
    players.push_back({&other.AddComponent<Animation>(), {}});
    batch.Commit();
  }
  for (Player& player : players) {
    player.bones = ClipBones(player.anim->transform(), *walk);
  }
  players[2].anim->State("walk").speed = 1.5f;
  for (int frame = 0; frame < 90; ++frame) {
    // Two start together, one joins later and one restarts partway.
    if (frame == 0) {
      players[0].anim->Play("walk");
      players[1].anim->Play("walk");
      players[2].anim->Play("walk");
    }
    if (frame == 20 || frame == 50) {
      players[frame == 20 ? 3 : 1].anim->Play("walk");
    }
    world.Tick(kFrame);
    for (std::size_t p = 0; p < players.size(); ++p) {
      if (!players[p].anim->IsPlaying()) {
        continue;
      }
      ASSERT_TRUE(HoldsClipPose(*walk, players[p].bones, players[p].anim->State("walk").time))
          << "player " << p << " frame " << frame;
    }
  }
}

// Players destroyed between frames drop out; the ones listed after them keep moving, and a
// player added later joins in.
TEST_F(AnimationTest, PlayersGoneOrAddedLeaveTheOthersMoving) {
  std::vector<Animation*> others;
  std::vector<Transform*> arms;
  for (int i = 0; i < 3; ++i) {
    World::Batch batch(world);
    GameObject& other = world.CreateObject("Other");
    other.AddComponent<ModelInstance>().model = AssetPath{"models/char_reg_1.glb"};
    others.push_back(&other.AddComponent<Animation>());
    batch.Commit();
    arms.push_back(FindNode(other.transform(), "UpperArm_R"));
    ASSERT_NE(arms.back(), nullptr);
  }
  anim->Play("dance");
  for (Animation* other : others) {
    other->Play("dance");
  }
  Run(0.1f);
  world.DestroyImmediate(anim->gameObject());
  world.DestroyImmediate(others[1]->gameObject());
  const glm::quat first = arms[0]->LocalRotation();
  const glm::quat last = arms[2]->LocalRotation();
  // The very next frame, not only once the list is tidied.
  world.Tick(kFrame);
  EXPECT_GT(Turned(arms[0]->LocalRotation(), first), 0.1f);
  EXPECT_GT(Turned(arms[2]->LocalRotation(), last), 0.1f);

  World::Batch batch(world);
  GameObject& late = world.CreateObject("Late");
  late.AddComponent<ModelInstance>().model = AssetPath{"models/char_reg_1.glb"};
  Animation& lateAnim = late.AddComponent<Animation>();
  batch.Commit();
  Transform* lateArm = FindNode(late.transform(), "UpperArm_R");
  ASSERT_NE(lateArm, nullptr);
  const glm::quat rest = lateArm->LocalRotation();
  lateAnim.Play("dance");
  Run(0.1f);
  EXPECT_GT(Turned(lateArm->LocalRotation(), rest), 1.0f);
}

// A clip moves the first object of each bone name, depth first, found again at each Play.
TEST_F(AnimationTest, EachPlayFindsTheBonesAgain) {
  GameObject& spare = world.CreateObject("UpperArm_R", &character.transform());
  const glm::quat still = spare.transform().LocalRotation();
  anim->Play("smash");
  Run(0.1f);
  const glm::quat swung = arm->LocalRotation();
  EXPECT_GT(Turned(swung, still), 20.0f);
  EXPECT_EQ(spare.transform().LocalRotation(), still);

  // Once the model's own arm is gone the spare is the first of that name.
  world.DestroyImmediate(arm->gameObject());
  anim->Play("smash");
  Run(0.1f);
  EXPECT_EQ(spare.transform().LocalRotation(), swung);
}

// Each Play moves the first bone of each name as the tree stands then, however it changed.
TEST_F(AnimationTest, PlayFollowsRenamesReordersAndMovesOfTheBones) {
  GameObject& spare = world.CreateObject("Spare", &character.transform());
  spare.transform().SetAsFirstSibling();
  GameObject& elsewhere = world.CreateObject("Elsewhere");
  const glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
  struct Step {
    const char* what;
    std::function<void()> change;
    bool armSwings;
    bool spareSwings;
  };
  const Step steps[] = {
      {"only the model's arm has the name", [] {}, true, false},
      {"the spare, first child, takes the name", [&] { spare.SetName("UpperArm_R"); }, false, true},
      {"the spare goes last", [&] { spare.transform().SetAsLastSibling(); }, true, false},
      {"the arm is renamed", [&] { arm->gameObject().SetName("Gone"); }, false, true},
      {"the spare leaves", [&] { spare.transform().SetParent(&elsewhere.transform()); }, false,
       false},
      {"the spare comes back", [&] { spare.transform().SetParent(&character.transform()); }, false,
       true},
      {"the arm gets its name back", [&] { arm->gameObject().SetName("UpperArm_R"); }, true, false},
      {"nothing changed", [] {}, true, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    arm->SetLocalRotation(rest);
    spare.transform().SetLocalRotation(rest);
    ASSERT_TRUE(anim->Play("smash"));
    Run(0.1f);
    EXPECT_EQ(Turned(arm->LocalRotation(), rest) > 20.0f, step.armSwings);
    EXPECT_EQ(Turned(spare.transform().LocalRotation(), rest) > 20.0f, step.spareSwings);
  }
}

// Clips that move the same nodes share the bones found for the tree as it is, not as it was
// when another clip was last played.
TEST_F(AnimationTest, AnotherClipFindsTheBonesOfTheTreeAsItIsNow) {
  ASSERT_TRUE(anim->Play("walk"));
  Run(0.1f);
  GameObject& spare = world.CreateObject("UpperArm_R", &character.transform());
  spare.transform().SetAsFirstSibling();
  const glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
  arm->SetLocalRotation(rest);
  ASSERT_TRUE(anim->Play("smash"));
  Run(0.1f);
  EXPECT_GT(Turned(spare.transform().LocalRotation(), rest), 20.0f);
  EXPECT_EQ(arm->LocalRotation(), rest);

  // Back to walking on the same tree: the walk's bones are the ones the smash found.
  spare.transform().SetLocalRotation(rest);
  ASSERT_TRUE(anim->Play("walk"));
  Run(0.1f);
  EXPECT_GT(Turned(spare.transform().LocalRotation(), rest), 1.0f);
  EXPECT_EQ(arm->LocalRotation(), rest);
}

// Between plays the bones found stay the clip's, wherever they go; one destroyed meanwhile is
// left out and the rest keep moving.
TEST_F(AnimationTest, BonesDestroyedOrMovedAwayMidClipAreHandledUntilTheNextPlay) {
  GameObject& elsewhere = world.CreateObject("Elsewhere");
  Transform* head = FindNode(character.transform(), "Head");
  Transform* leg = FindNode(character.transform(), "UpperLeg_L");
  ASSERT_NE(head, nullptr);
  ASSERT_NE(leg, nullptr);
  ASSERT_TRUE(anim->Play("walk"));
  Run(0.1f);

  // Moved out of the character, the arm is still posed by the clip.
  arm->SetParent(&elsewhere.transform());
  arm->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Run(0.1f);
  EXPECT_GT(Turned(arm->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f);

  // Destroyed out there, and the head inside: the leg walks on.
  world.DestroyImmediate(arm->gameObject());
  Run(0.1f);
  world.DestroyImmediate(head->gameObject());
  for (int i = 0; i < 3; ++i) {
    const glm::quat before = leg->LocalRotation();
    Run(0.1f);
    EXPECT_GT(Turned(leg->LocalRotation(), before), 1.0f) << i;
  }
  EXPECT_TRUE(anim->IsPlaying("walk"));
}

TEST_F(AnimationTest, PlayRestartsAndStopsTheOthers) {
  anim->Play("walk");
  Run(0.3f);
  ASSERT_TRUE(anim->Play("smash"));
  EXPECT_FALSE(anim->IsPlaying("walk"));
  EXPECT_EQ(anim->State("walk").time, 0.0f);
  Run(0.2f);
  const float partway = anim->State("smash").time;
  EXPECT_GT(partway, 0.1f);
  anim->Play("smash");
  EXPECT_EQ(anim->State("smash").time, 0.0f);
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, DisabledPlayerMovesNothingEvenForClipsStartedMeanwhile) {
  anim->SetEnabled(false);
  const glm::quat rest = arm->LocalRotation();
  const glm::vec3 handAtRest = hand->Position();
  anim->Play("smash");
  Run(0.3f);
  EXPECT_LT(Turned(arm->LocalRotation(), rest), 1e-4f);
  EXPECT_EQ(hand->Position(), handAtRest);

  anim->SetEnabled(true);
  Run(0.1f);
  EXPECT_GT(Turned(arm->LocalRotation(), rest), 20.0f);
}

TEST_F(AnimationTest, DisablingMidSwingFreezesThePose) {
  anim->Play("dance");
  Run(0.2f);
  anim->SetEnabled(false);
  const glm::quat frozen = arm->LocalRotation();
  Run(0.5f);
  EXPECT_LT(Turned(arm->LocalRotation(), frozen), 1e-4f);
}

TEST_F(AnimationTest, HiddenModelIsNotAnimated) {
  const glm::quat rest = arm->LocalRotation();
  anim->Play("smash");
  character.SetActive(false);
  Run(0.2f);
  EXPECT_LT(Turned(arm->LocalRotation(), rest), 1e-4f);
}

TEST_F(AnimationTest, UnknownClipIsReportedNotPlayed) {
  std::vector<std::string> warnings;
  const int listener = Log::AddListener([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) {
      warnings.emplace_back(text);
    }
  });
  EXPECT_FALSE(anim->Play("jump"));
  Log::RemoveListener(listener);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("jump"), std::string::npos);
  EXPECT_FALSE(anim->HasClip("jump"));
  EXPECT_THROW(anim->State("jump"), std::out_of_range);
}

TEST_F(AnimationTest, ClipsLoadFromAnExplicitModel) {
  World::Batch batch(world);
  GameObject& other = world.CreateObject("Other");
  other.AddComponent<Animation>().model = AssetPath{"models/char_ep_3.glb"};
  batch.Commit();
  // The clips are there even before any bones exist; playing then moves nothing.
  Animation& player = *other.GetComponent<Animation>();
  EXPECT_TRUE(player.Play("dance"));
  Run(0.1f);
  EXPECT_TRUE(player.IsPlaying("dance"));
}

TEST(AnimationSourceTest, TheClipsFollowWhereTheModelComesFrom) {
  AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
  World world;
  world.SetRethrowHookErrors(true);
  GameObject& object = world.CreateObject("Player");
  Animation& anim = object.AddComponent<Animation>();
  const AssetPath character{"models/char_reg_1.glb"};
  const AssetPath plain{"models/base_circle.glb"};
  struct Step {
    const char* what;
    std::function<void()> change;
    bool hasWalk;
  };
  const Step steps[] = {
      {"a model instance added", [&] { object.AddComponent<ModelInstance>().model = character; },
       true},
      {"its model cleared", [&] { object.GetComponent<ModelInstance>()->model = AssetPath{}; },
       false},
      {"its model set again", [&] { object.GetComponent<ModelInstance>()->model = character; },
       true},
      {"the instance removed",
       [&] { world.DestroyImmediate(*object.GetComponent<ModelInstance>()); }, false},
      {"another instance added", [&] { object.AddComponent<ModelInstance>().model = character; },
       true},
      {"an explicit model without clips wins", [&] { anim.model = plain; }, false},
      {"the explicit model cleared", [&] { anim.model = AssetPath{}; }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    world.Tick(kFrame);
    EXPECT_EQ(anim.HasClip("walk"), step.hasWalk);
  }
}

}  // namespace
}  // namespace bonk::test
