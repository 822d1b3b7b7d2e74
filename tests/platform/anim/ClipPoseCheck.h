// Finding the bones a clip moves and checking that they hold a clip's exact pose, for tests
// that play clips on real character files.
#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "common/FindNode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipSampler.h"

namespace bonk::test {

// The bone each of the clip's channels moves, in channel order; null where one is missing.
inline std::vector<Transform*> ClipBones(Transform& root, const AnimationClip& clip) {
  std::vector<Transform*> bones;
  bones.reserve(clip.channels.size());
  for (const AnimationChannel& channel : clip.channels) {
    bones.push_back(FindNode(root, channel.node));
  }
  return bones;
}

// Each bone holds, bit for bit, what the plain sampler gives for its channel at time.
inline ::testing::AssertionResult HoldsClipPose(const AnimationClip& clip,
                                                const std::vector<Transform*>& bones, float time) {
  for (std::size_t c = 0; c < clip.channels.size(); ++c) {
    const AnimationChannel& channel = clip.channels[c];
    const Transform* bone = c < bones.size() ? bones[c] : nullptr;
    if (!bone) {
      return ::testing::AssertionFailure() << "no bone " << channel.node;
    }
    if (channel.target == ChannelTarget::Rotation &&
        bone->LocalRotation() != glm::normalize(SampleRotation(channel, time))) {
      return ::testing::AssertionFailure() << channel.node << " turned off the clip at " << time;
    }
    if (channel.target == ChannelTarget::Translation &&
        bone->LocalPosition() != SampleVector(channel, time)) {
      return ::testing::AssertionFailure() << channel.node << " moved off the clip at " << time;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bonk::test
