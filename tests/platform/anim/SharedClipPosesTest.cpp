// Clips of different files share their kept poses only when they move the same nodes through
// the very same keys; players of such files still each hold the pose of their own time.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "ClipPoseCheck.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPoses.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ModelInstance.h"

namespace bonk::test {
namespace {

// Tests the sharing of kept poses at two levels. The first test asks the animation system for the
// poses of a base clip and of an edited copy in another file, and checks whether both requests
// give the same result. The other two play clips on real character files, tick the world, and
// compare the bones with the plain sampler at the time each player's own state reports. In these,
// plays and seeks come before the tick and the comparison after it, so that pose and time belong
// to the same frame.
glm::vec4 AsKey(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

// The base that the sharing cases edit by index: channel 0 is the arm with three keys, channel 1
// the hips with two. Reordering channels or keys here changes what those edits hit. The first hips
// value must stay a positive zero, or the case that flips its sign would change nothing.
AnimationClip SwingClip() {
  AnimationClip clip;
  clip.name = "swing";
  clip.length = 1.0f;
  clip.loop = true;
  AnimationChannel arm;
  arm.node = "Arm";
  arm.target = ChannelTarget::Rotation;
  arm.times = {0.0f, 0.5f, 1.0f};
  arm.values = {AsKey(Euler(0, 0, 0)), AsKey(Euler(-70, 20, 5)), AsKey(Euler(0, 0, 0))};
  AnimationChannel hips;
  hips.node = "Hips";
  hips.target = ChannelTarget::Translation;
  hips.times = {0.0f, 1.0f};
  hips.values = {{0, 0, 0, 0}, {0, 0.5f, 0, 0}};
  clip.channels = {arm, hips};
  return clip;
}

// Each call builds a separate Model, so equal clips still live at different addresses and cannot
// be matched by pointer. The clip is owned by the file, so references into its clips last only
// while the returned pointer is held.
std::shared_ptr<const Model> FileWith(AnimationClip clip) {
  auto file = std::make_shared<Model>();
  file->clips.push_back(std::move(clip));
  return file;
}

TEST(SharedClipPosesTest, OnlyClipsWithTheSameKeysShareTheirPoses) {
  struct Case {
    const char* change;
    std::function<void(AnimationClip&)> apply;
    bool shared;
  };
  // Only what decides a sampled value may split the sharing: node, target, interpolation, key
  // times, key values and channel order. Name, length and loop do not change what the keys give at
  // a time. The zero case is the subtle one: -0.0f == 0.0f is true, so comparing the values as
  // floats would wrongly call those keys the same.
  const Case cases[] = {
      {"nothing", [](AnimationClip&) {}, true},
      {"another name, length and loop",
       [](AnimationClip& c) {
         c.name = "other";
         c.length = 2.0f;
         c.loop = false;
       },
       true},
      {"another node", [](AnimationClip& c) { c.channels[0].node = "Leg"; }, false},
      {"another target", [](AnimationClip& c) { c.channels[1].target = ChannelTarget::Scale; },
       false},
      {"another interpolation",
       [](AnimationClip& c) { c.channels[1].interpolation = Interpolation::Step; }, false},
      {"one key a little later", [](AnimationClip& c) { c.channels[0].times[1] = 0.51f; }, false},
      {"one value a little off", [](AnimationClip& c) { c.channels[1].values[1].y = 0.5001f; },
       false},
      {"a zero of the other sign", [](AnimationClip& c) { c.channels[1].values[0].x = -0.0f; },
       false},
      {"one key more",
       [](AnimationClip& c) {
         // Time and value are added together so that the channel keeps one value per key.
         c.channels[1].times.push_back(2.0f);
         c.channels[1].values.push_back({1, 1, 1, 0});
       },
       false},
      {"one channel less", [](AnimationClip& c) { c.channels.pop_back(); }, false},
      {"the channels swapped", [](AnimationClip& c) { std::swap(c.channels[0], c.channels[1]); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A new world per case gives each its own animation system, so poses asked for in one case
    // cannot answer a request in the next.
    World world;
    AnimationSystem& system = world.GetSystem<AnimationSystem>();
    const auto first = FileWith(SwingClip());
    AnimationClip changed = SwingClip();
    c.apply(changed);
    const auto second = FileWith(std::move(changed));
    const auto poses = system.PosesOf(first, first->clips[0]);
    // The same clip asked for twice must give the same poses; otherwise a difference in the next
    // check would say nothing about the edit.
    EXPECT_EQ(system.PosesOf(first, first->clips[0]), poses);
    EXPECT_EQ(system.PosesOf(second, second->clips[0]) == poses, c.shared);
  }
}

// Two character files carry the same walk: players of each, started at different frames, hold
// exactly what their own file's channels give at their own time.
TEST(SharedClipPosesTest, PlayersOfDifferentFilesHoldTheirOwnTimesPose) {
  // The root has to be known before the model paths below are looked up.
  AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
  World world;
  world.SetRethrowHookErrors(true);
  const AssetPath files[] = {AssetPath{"models/char_reg_1.glb"}, AssetPath{"models/char_ep_3.glb"},
                             AssetPath{"models/char_reg_1.glb"}};
  struct Player {
    Animation* anim = nullptr;
    const AnimationClip* walk = nullptr;
    std::vector<Transform*> bones;
  };
  std::vector<Player> players;
  for (const AssetPath& file : files) {
    World::Batch batch(world);
    GameObject& object = world.CreateObject("Walker");
    object.AddComponent<ModelInstance>().model = file;
    Player player;
    player.anim = &object.AddComponent<Animation>();
    batch.Commit();
    // A plain pointer into the cached model, kept for all the frames below, so that model must
    // stay loaded for the whole test.
    player.walk = ModelCache::Get(file)->FindClip("walk");
    ASSERT_NE(player.walk, nullptr);
    // The bones are looked up once and stay in channel order, as HoldsClipPose pairs them with
    // channels by index. A node that is not found becomes null here and fails the check later.
    player.bones = ClipBones(object.transform(), *player.walk);
    players.push_back(std::move(player));
  }
  // The walks are the same keys in separate files, or this test shows nothing.
  ASSERT_NE(players[0].walk, players[1].walk);
  ASSERT_EQ(players[0].walk->channels.size(), players[1].walk->channels.size());

  for (int frame = 0; frame < 80; ++frame) {
    if (frame == 0 || frame == 7 || frame == 30) {
      // Player 0 starts on frame 0, player 1 on frame 7 and player 2 on frame 30. Players 0 and 2
      // use the same file half a second apart (30 / 60), so one player's pose showing up on
      // another would be caught.
      players[frame == 0 ? 0 : frame == 7 ? 1 : 2].anim->Play("walk");
    }
    world.Tick(1.0f / 60.0f);
    for (std::size_t p = 0; p < players.size(); ++p) {
      // Players not started yet have no pose to check.
      if (!players[p].anim->IsPlaying()) {
        continue;
      }
      const Player& player = players[p];
      // The time is read after the tick, since that is the time the bones were just posed for. The
      // comparison is exact, with no tolerance.
      ASSERT_TRUE(HoldsClipPose(*player.walk, player.bones, player.anim->State("walk").time))
          << "player " << p << " frame " << frame;
    }
  }
}

// Whatever a script does to two players of files with the same clips (switching clips, wrapping
// loops, changing pace, running backwards, seeking back), every frame each bone the playing
// clip moves holds exactly what the plain sampler gives at that player's time.
TEST(SharedClipPosesTest, PosesStayExactThroughSwitchesWrapsPaceChangesAndSeeks) {
  AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
  World world;
  world.SetRethrowHookErrors(true);
  struct Walker {
    AssetPath file;
    Animation* anim = nullptr;
  };
  Walker walkers[] = {{AssetPath{"models/char_reg_1.glb"}}, {AssetPath{"models/char_ep_3.glb"}}};
  for (Walker& walker : walkers) {
    World::Batch batch(world);
    GameObject& object = world.CreateObject("Walker");
    object.AddComponent<ModelInstance>().model = walker.file;
    walker.anim = &object.AddComponent<Animation>();
    batch.Commit();
  }
  struct Step {
    int frame;
    std::size_t walker;
    const char* what;
    std::function<void(Animation&)> apply;
  };
  // Keep these in ascending frame order: the loop below stops at the first step that is not due,
  // so one listed too late would never run and would hold up all steps after it.
  const Step steps[] = {
      {0, 0, "walk", [](Animation& a) { a.Play("walk"); }},
      {5, 1, "walk later", [](Animation& a) { a.Play("walk"); }},
      {30, 0, "faster", [](Animation& a) { a.State("walk").speed = 2.5f; }},
      {45, 1, "seek back", [](Animation& a) { a.State("walk").time = 0.1f; }},
      {50, 0, "backwards", [](Animation& a) { a.State("walk").speed = -1.0f; }},
      {60, 1, "smash midway", [](Animation& a) { a.Play("smash"); }},
      {75, 0, "seek to a key", [](Animation& a) { a.State("walk").time = 0.4f; }},
      {80, 0, "forwards again", [](Animation& a) { a.State("walk").speed = 1.0f; }},
      {95, 1, "walk again", [](Animation& a) { a.Play("walk"); }},
      {100, 0, "dance", [](Animation& a) { a.Play("dance"); }},
      {110, 0, "dance slower", [](Animation& a) { a.State("dance").speed = 0.3f; }},
      {130, 0, "held still", [](Animation& a) { a.State("dance").speed = 0.0f; }},
      {140, 0, "walk from the start", [](Animation& a) { a.Play("walk"); }},
  };
  std::size_t next = 0;
  int checked = 0;
  for (int frame = 0; frame < 200; ++frame) {
    // Applies every step due on this frame, in list order, before the tick poses the bones.
    for (; next < std::size(steps) && steps[next].frame == frame; ++next) {
      steps[next].apply(*walkers[steps[next].walker].anim);
    }
    world.Tick(1.0f / 60.0f);
    for (std::size_t w = 0; w < std::size(walkers); ++w) {
      Animation& anim = *walkers[w].anim;
      // Every playing state has to match exactly, which can only hold if no two playing clips put
      // different values on the same bone. A switch by Play must therefore take effect at once,
      // without a blend.
      for (const AnimationState* state : anim.States()) {
        if (!state->playing) {
          continue;
        }
        // The clip comes from the walker's own file, so the expected pose never depends on which
        // file's keys the kept poses were made from.
        const AnimationClip* clip = ModelCache::Get(walkers[w].file)->FindClip(state->name);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(HoldsClipPose(*clip, ClipBones(anim.transform(), *clip), state->time))
            << "walker " << w << " frame " << frame << " " << state->name;
        ++checked;
      }
    }
  }
  // Both walkers were checked on most frames.
  EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace bonk::test
