/*
 * Finds the pair of keys around a time and blends their values, as vectors or as unit quaternions.
 * Both samplers handle an empty channel first, then let Locate pick the span, and choose between
 * holding a key, the Hermite curve and a plain blend.
 */
#include "platform/render/ClipSampler.h"

#include <algorithm>

namespace bonk {
namespace {

// The key pair around time and the blend between them. Before the first key or after the
// last, both keys are that end key.
struct Span {
  std::size_t from = 0;
  std::size_t to = 0;
  float t = 0.0f;
  float duration = 0.0f;
};

// Needs at least one key and times in rising order; the callers test for the empty case.
Span Locate(const std::vector<float>& times, float time) {
  if (time <= times.front()) {
    return {};
  }
  const auto last = times.size() - 1;
  if (time >= times.back()) {
    return {last, last, 0.0f, 0.0f};
  }
  // upper_bound gives the first key strictly later than time, so a time exactly on a key starts
  // the span there: with keys 0, 1, 2 and time 1, the span is 1 to 2 with t 0.
  const auto next =
      static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  Span span{next - 1, next, 0.0f, times[next] - times[next - 1]};
  span.t = span.duration > 0.0f ? (time - times[span.from]) / span.duration : 0.0f;
  return span;
}

// Keyframe k's value; cubic-spline keys keep it between their two tangents.
glm::vec4 KeyValue(const AnimationChannel& channel, std::size_t key) {
  return channel.interpolation == Interpolation::CubicSpline ? channel.values[key * 3 + 1]
                                                             : channel.values[key];
}

// Each key holds its in-tangent, value and out-tangent in that order. Tangents are per second, so
// they are scaled by the span's duration. At t 0.5 the four weights are 0.5, 0.125, 0.5 and
// -0.125.
glm::vec4 Hermite(const AnimationChannel& channel, const Span& span) {
  const float t = span.t;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const glm::vec4 v0 = channel.values[span.from * 3 + 1];
  const glm::vec4 out0 = channel.values[span.from * 3 + 2] * span.duration;
  const glm::vec4 in1 = channel.values[span.to * 3] * span.duration;
  const glm::vec4 v1 = channel.values[span.to * 3 + 1];
  return (2 * t3 - 3 * t2 + 1) * v0 + (t3 - 2 * t2 + t) * out0 + (-2 * t3 + 3 * t2) * v1 +
         (t3 - t2) * in1;
}

// The quaternion constructor takes w first, while the keys store it last.
glm::quat AsQuat(const glm::vec4& v) {
  return {v.w, v.x, v.y, v.z};
}

}  // namespace

glm::vec3 SampleVector(const AnimationChannel& channel, float time) {
  if (channel.times.empty()) {
    return glm::vec3(0.0f);
  }
  const Span span = Locate(channel.times, time);
  if (span.from == span.to || channel.interpolation == Interpolation::Step) {
    return glm::vec3(KeyValue(channel, span.from));
  }
  if (channel.interpolation == Interpolation::CubicSpline) {
    return glm::vec3(Hermite(channel, span));
  }
  return glm::vec3(glm::mix(KeyValue(channel, span.from), KeyValue(channel, span.to), span.t));
}

glm::quat SampleRotation(const AnimationChannel& channel, float time) {
  if (channel.times.empty()) {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  const Span span = Locate(channel.times, time);
  if (span.from == span.to || channel.interpolation == Interpolation::Step) {
    return glm::normalize(AsQuat(KeyValue(channel, span.from)));
  }
  if (channel.interpolation == Interpolation::CubicSpline) {
    // The curve blends the four numbers separately, which doesn't keep unit length.
    return glm::normalize(AsQuat(Hermite(channel, span)));
  }
  const glm::quat a = glm::normalize(AsQuat(KeyValue(channel, span.from)));
  const glm::quat b = glm::normalize(AsQuat(KeyValue(channel, span.to)));
  return glm::normalize(glm::slerp(a, b, span.t));
}

}  // namespace bonk
