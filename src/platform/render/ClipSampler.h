// The value of an animation channel at a time: keys held before the first and after the last,
// step, linear (rotations along the short arc) or cubic-spline between them. A channel
// without keys gives zero or no turn.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/render/AnimationClip.h"

namespace bonk {

glm::vec3 SampleVector(const AnimationChannel& channel, float time);
glm::quat SampleRotation(const AnimationChannel& channel, float time);

}  // namespace bonk
