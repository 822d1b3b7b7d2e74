// Keyframed motion of a model's nodes, as read from its file. The animation player samples
// it; nodes are named so that a clip drives the bones of any object tree that shares them.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace bonk {

enum class ChannelTarget { Translation, Rotation, Scale };
enum class Interpolation { Linear, Step, CubicSpline };

struct AnimationChannel {
  // Name of the node it moves.
  std::string node;
  ChannelTarget target = ChannelTarget::Translation;
  Interpolation interpolation = Interpolation::Linear;
  // Rising key times in seconds.
  std::vector<float> times;
  // One value per key (xyz, or a rotation as x, y, z, w); CubicSpline keys hold three:
  // in-tangent, value, out-tangent.
  std::vector<glm::vec4> values;
};

struct AnimationClip {
  std::string name;
  // The last key time of any channel.
  float length = 0.0f;
  // Loops back to the start; otherwise the clip stops on its last pose.
  bool loop = false;
  std::vector<AnimationChannel> channels;
};

}  // namespace bonk
