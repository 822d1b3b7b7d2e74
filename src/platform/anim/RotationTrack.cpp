#include "platform/anim/RotationTrack.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/ClipSampler.h"

namespace bonk {
namespace {

glm::quat KeyQuat(const AnimationChannel& channel, std::size_t key) {
  const glm::vec4& v = channel.values[key];
  return glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
}

}  // namespace

glm::quat RotationTrack::Sample(const AnimationChannel& channel, float time) {
  const std::vector<float>& times = channel.times;
  if (!times.empty() && (time <= times.front() || time >= times.back())) {
    // Before the first key or after the last that key is held, whatever the interpolation;
    // a channel of one key is held all along.
    const std::size_t key = time <= times.front() ? 0 : times.size() - 1;
    if (key != heldKey_) {
      heldKey_ = key;
      held_ = SampleRotation(channel, time);
    }
    return held_;
  }
  // Empty channels, other interpolations and times that are not numbers.
  if (times.empty() || channel.interpolation != Interpolation::Linear || !(time > times.front())) {
    return SampleRotation(channel, time);
  }
  const std::size_t next = cursor_.Next(times, time);
  const std::size_t from = next - 1;
  const float duration = times[next] - times[from];
  const float t = duration > 0.0f ? (time - times[from]) / duration : 0.0f;
  if (arc_.from != from) {
    PrepareArc(channel, from);
  }
  // The blend written as slerp writes it, so that the floats come out the same.
  if (arc_.straight) {
    const glm::quat blended(
        glm::mix(arc_.start.w, arc_.end.w, t), glm::mix(arc_.start.x, arc_.end.x, t),
        glm::mix(arc_.start.y, arc_.end.y, t), glm::mix(arc_.start.z, arc_.end.z, t));
    return glm::normalize(blended);
  }
  const glm::quat blended =
      (std::sin((1.0f - t) * arc_.angle) * arc_.start + std::sin(t * arc_.angle) * arc_.end) /
      arc_.sinAngle;
  return glm::normalize(blended);
}

void RotationTrack::PrepareArc(const AnimationChannel& channel, std::size_t from) {
  arc_.from = from;
  arc_.start = KeyQuat(channel, from);
  arc_.end = KeyQuat(channel, from + 1);
  float cosTheta = glm::dot(arc_.start, arc_.end);
  if (cosTheta < 0.0f) {
    arc_.end = -arc_.end;
    cosTheta = -cosTheta;
  }
  arc_.straight = cosTheta > 1.0f - glm::epsilon<float>();
  arc_.angle = arc_.straight ? 0.0f : std::acos(cosTheta);
  arc_.sinAngle = arc_.straight ? 0.0f : std::sin(arc_.angle);
}

}  // namespace bonk
