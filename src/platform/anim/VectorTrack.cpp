#include "platform/anim/VectorTrack.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "platform/render/ClipSampler.h"

namespace bonk {

glm::vec3 VectorTrack::Sample(const AnimationChannel& channel, float time) {
  const std::vector<float>& times = channel.times;
  // Empty channels, the ends, other interpolations and times that are not numbers.
  if (times.empty() || channel.interpolation != Interpolation::Linear || !(time > times.front()) ||
      time >= times.back()) {
    return SampleVector(channel, time);
  }
  const std::size_t next = cursor_.Next(times, time);
  const std::size_t from = next - 1;
  // The blend written as the plain sampler writes it, so that the floats come out the same.
  const float duration = times[next] - times[from];
  const float t = duration > 0.0f ? (time - times[from]) / duration : 0.0f;
  return glm::vec3(glm::mix(channel.values[from], channel.values[next], t));
}

}  // namespace bonk
