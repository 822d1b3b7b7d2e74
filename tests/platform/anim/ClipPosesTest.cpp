// The kept poses of a clip: channels grouped by the node they move, kept values that match the
// plain sampler bit for bit, and rows that stay put while more times are kept.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipPoses.h"
#include "platform/math/Rotation.h"
#include "platform/render/ClipSampler.h"

namespace bonk::test {
namespace {

AnimationChannel Channel(const char* node, ChannelTarget target, std::vector<glm::vec4> values) {
  AnimationChannel channel;
  channel.node = node;
  channel.target = target;
  channel.times = {0.0f, 0.5f, 1.0f};
  channel.values = std::move(values);
  return channel;
}

glm::vec4 AsKey(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Arm and leg channels interleaved, as a file may list them.
std::shared_ptr<Model> TwoBoneFile() {
  auto file = std::make_shared<Model>();
  AnimationClip clip;
  clip.name = "swing";
  clip.length = 1.0f;
  clip.channels = {
      Channel("Arm", ChannelTarget::Rotation,
              {AsKey(Euler(0, 0, 0)), AsKey(Euler(-70, 20, 5)), AsKey(Euler(10, -30, 80))}),
      Channel("Leg", ChannelTarget::Translation, {{0, 0, 0, 0}, {0, 1, 2, 0}, {3, 1, 0, 0}}),
      Channel("Arm", ChannelTarget::Scale, {{1, 1, 1, 0}, {2, 1, 1, 0}, {1, 3, 1, 0}}),
      Channel("Leg", ChannelTarget::Rotation,
              {AsKey(Euler(0, 90, 0)), AsKey(Euler(40, 0, 0)), AsKey(Euler(0, 0, -60))}),
  };
  file->clips.push_back(std::move(clip));
  return file;
}

// Fills the room for a time the way a player does.
void KeepAt(ClipPoses& poses, float time, std::vector<ClipPoses::Samplers>& samplers) {
  ClipPoses::Value* row = poses.Keep(time);
  ASSERT_NE(row, nullptr) << time;
  for (std::size_t slot = 0; slot < poses.Slots(); ++slot) {
    row[slot] = poses.Sample(slot, time, samplers[slot]);
  }
}

TEST(ClipPosesTest, ChannelsAreGroupedByTheirNodeInClipOrder) {
  const auto file = TwoBoneFile();
  const ClipPoses poses(file, file->clips[0]);
  ASSERT_EQ(poses.Nodes().size(), 2u);
  EXPECT_EQ(poses.FindNode("Arm"), 0u);
  EXPECT_EQ(poses.FindNode("Leg"), 1u);
  EXPECT_EQ(poses.FindNode("Tail"), ClipPoses::kNoNode);
  const struct {
    const char* node;
    ChannelTarget target;
  } expected[] = {{"Arm", ChannelTarget::Rotation},
                  {"Arm", ChannelTarget::Scale},
                  {"Leg", ChannelTarget::Translation},
                  {"Leg", ChannelTarget::Rotation}};
  ASSERT_EQ(poses.Slots(), 4u);
  for (std::size_t slot = 0; slot < poses.Slots(); ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(poses.Channel(slot).node, expected[slot].node);
    EXPECT_EQ(poses.Channel(slot).target, expected[slot].target);
  }
  for (const ClipPoses::Node& node : poses.Nodes()) {
    EXPECT_EQ(node.count, 2u) << node.name;
    EXPECT_EQ(poses.Channel(node.first).node, node.name);
  }
}

// Names of every length are found, the longest ones too, and only the names the clip moves.
TEST(ClipPosesTest, NodesOfAnyNameLengthAreFound) {
  const std::string names[] = {"",
                               "A",
                               std::string(62, 'a'),
                               std::string(63, 'b'),
                               std::string(64, 'c'),
                               std::string(200, 'd')};
  auto file = std::make_shared<Model>();
  AnimationClip clip;
  clip.name = "lengths";
  clip.length = 1.0f;
  for (const std::string& name : names) {
    clip.channels.push_back(Channel(name.c_str(), ChannelTarget::Translation,
                                    {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}));
  }
  file->clips.push_back(std::move(clip));
  const ClipPoses poses(file, file->clips[0]);
  for (std::size_t n = 0; n < std::size(names); ++n) {
    SCOPED_TRACE(names[n].size());
    EXPECT_EQ(poses.FindNode(names[n]), n);
    // Another name of the same length is not one of them.
    if (!names[n].empty()) {
      EXPECT_EQ(poses.FindNode(std::string(names[n].size(), 'z')), ClipPoses::kNoNode);
    }
  }
  EXPECT_EQ(poses.FindNode(std::string(100, 'd')), ClipPoses::kNoNode);
  EXPECT_EQ(poses.FindNode("AB"), ClipPoses::kNoNode);
}

TEST(ClipPosesTest, KeptValuesAreThePlainSamplersBits) {
  const auto file = TwoBoneFile();
  ClipPoses poses(file, file->clips[0]);
  std::vector<ClipPoses::Samplers> samplers(poses.Slots());
  const float times[] = {0.0f, 0.1f, 0.37f, 0.5f, 0.93f, 1.0f, 1.5f, -0.25f};
  for (const float time : times) {
    EXPECT_EQ(poses.Find(time), nullptr) << time;
    KeepAt(poses, time, samplers);
  }

  EXPECT_EQ(poses.KeptTimes(), std::size(times));
  // Read back in another order, each slot as the plain sampler and the transform have it.
  for (const float time : {0.93f, -0.25f, 0.0f, 0.37f, 1.5f, 0.1f, 1.0f, 0.5f}) {
    SCOPED_TRACE(time);
    const ClipPoses::Value* row = poses.Find(time);
    ASSERT_NE(row, nullptr);
    for (std::size_t slot = 0; slot < poses.Slots(); ++slot) {
      const AnimationChannel& channel = poses.Channel(slot);
      const ClipPoses::Value& value = row[slot];
      EXPECT_EQ(poses.Targets()[slot], channel.target);
      if (channel.target == ChannelTarget::Rotation) {
        const glm::quat plain = SampleRotation(channel, time);
        EXPECT_TRUE(SameBits(value, AsKey(glm::normalize(plain)))) << slot;
      } else {
        const glm::vec4 plain(SampleVector(channel, time), 0.0f);
        EXPECT_TRUE(SameBits(value, plain)) << slot;
      }
    }
  }
  EXPECT_EQ(poses.Find(0.2f), nullptr);
}

TEST(ClipPosesTest, RowsStayPutUntilNoRoomIsLeft) {
  const auto file = TwoBoneFile();
  ClipPoses poses(file, file->clips[0]);
  std::vector<ClipPoses::Samplers> samplers(poses.Slots());
  KeepAt(poses, 0.0f, samplers);
  const ClipPoses::Value* first = poses.Find(0.0f);
  const ClipPoses::Value copy = first[0];
  // Times across the clip, none of them 2.
  const auto timeOf = [](std::size_t i) {
    return static_cast<float>(i) / static_cast<float>(ClipPoses::kMaxTimes);
  };
  for (std::size_t i = 1; i < ClipPoses::kMaxTimes; ++i) {
    KeepAt(poses, timeOf(i), samplers);
  }
  EXPECT_EQ(poses.KeptTimes(), ClipPoses::kMaxTimes);
  // Full: new times are not kept, and the kept ones are where they were.
  EXPECT_EQ(poses.Keep(2.0f), nullptr);
  EXPECT_EQ(poses.Find(2.0f), nullptr);
  EXPECT_EQ(poses.Find(0.0f), first);
  EXPECT_TRUE(SameBits(first[0], copy));
  for (std::size_t i = 0; i < ClipPoses::kMaxTimes; ++i) {
    EXPECT_NE(poses.Find(timeOf(i)), nullptr) << i;
  }
}

}  // namespace
}  // namespace bonk::test
