// The box a skin fills through its file's poses, for files built in code one after another in
// the same process: files alike in everything but one thing that moves the joint must each get
// a box that follows their own joint, never one worked out for an earlier file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/Model.h"
#include "platform/render/SkinPoseBounds.h"

namespace bonk::test {
namespace {

// A root with one child joint `Arm` at x = restX; the skin's joint is node `joint`.
Model TwoNodes(float restX, int joint) {
  Model file;
  ModelNode root;
  root.name = "Root";
  root.children = {1};
  ModelNode arm;
  arm.name = "Arm";
  arm.parent = 0;
  arm.translation = {restX, 0.0f, 0.0f};
  file.nodes = {root, arm};
  ModelSkin skin;
  skin.joints = {joint};
  file.skins = {skin};
  return file;
}

// A clip that slides `node` along x through the keys given as (time, x).
AnimationClip Slide(const std::string& node, const std::vector<glm::vec2>& keys) {
  AnimationChannel channel;
  channel.node = node;
  channel.target = ChannelTarget::Translation;
  for (const glm::vec2& key : keys) {
    channel.times.push_back(key.x);
    channel.values.emplace_back(key.y, 0.0f, 0.0f, 0.0f);
  }
  AnimationClip clip;
  clip.name = "slide";
  clip.length = keys.back().x;
  clip.channels = {channel};
  return clip;
}

TEST(PosedSkinBoundsTest, EachFileGetsTheReachOfItsOwnJoint) {
  // The joint holds a unit cube around itself.
  const JointBoxes cube = {Bounds{glm::vec3(0.0f), glm::vec3(0.5f)}};
  struct Case {
    const char* what;
    float restX;
    int joint;
    std::vector<AnimationClip> clips;
    float farthestX;
  };
  const Case cases[] = {
      {"at rest", 1.0f, 1, {}, 1.5f},
      {"further at rest", 2.0f, 1, {}, 2.5f},
      {"the skin follows the root instead", 2.0f, 0, {}, 0.5f},
      {"a clip slides it out", 1.0f, 1, {Slide("Arm", {{0.0f, 1.0f}, {1.0f, 3.0f}})}, 3.5f},
      {"the same clip, its last key further",
       1.0f,
       1,
       {Slide("Arm", {{0.0f, 1.0f}, {1.0f, 4.0f}})},
       4.5f},
      {"the clip slides a node the skin does not follow",
       1.0f,
       1,
       {Slide("Root", {{0.0f, 1.0f}, {1.0f, 4.0f}})},
       1.5f},
      {"a second clip goes further still",
       1.0f,
       1,
       {Slide("Arm", {{0.0f, 1.0f}, {1.0f, 3.0f}}), Slide("Arm", {{0.0f, 0.0f}, {0.5f, 7.0f}})},
       7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model file = TwoNodes(c.restX, c.joint);
    file.clips = c.clips;
    const std::optional<Bounds> box = PosedSkinBounds(file, file.skins[0], 0, cube);
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->Max().x, c.farthestX, 1e-4f);
    EXPECT_NEAR(box->Max().y, 0.5f, 1e-4f);
  }
}

}  // namespace
}  // namespace bonk::test
