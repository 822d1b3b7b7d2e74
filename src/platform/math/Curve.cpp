/*
 * Keeps keys sorted by time and blends neighbouring ones with a cubic. The constructor sorts and
 * AddKey inserts with the same comparison, so the binary search in Evaluate can rely on the order.
 * Evaluate settles empty curves and times at or beyond the ends first, so Hermite gets only times
 * inside the range.
 */
#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bonk {
namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

float Hermite(const Keyframe& from, const Keyframe& to, float t) {
  const float span = to.time - from.time;
  // Leave before the sum: at s = 0 an infinite tangent would meet a zero weight and give NaN.
  if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent)) {
    return from.value;
  }
  const float s = (t - from.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * from.value + h10 * span * from.outTangent + h01 * to.value +
         h11 * span * to.inTangent;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  SortKeys();
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // From (0, 1) to (2, 5) the slope is 2; equal times would divide by zero.
  const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

Curve Curve::Constant(float t0, float t1, float value) {
  return Curve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) {
    return 0.0f;
  }
  // Written so that a NaN progress reads the first key rather than spreading.
  if (!(t > keys_.front().time)) {
    return keys_.front().value;
  }
  if (t >= keys_.back().time) {
    return keys_.back().value;
  }
  const Keyframe probe{t, 0.0f, 0.0f, 0.0f};
  // The first key later than t. The checks above rule out begin and end, and span stays positive:
  // with keys at 0, 1, 1, 2 and t = 1 the pair is the second 1 and 2.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), probe, EarlierThan);
  return Hermite(*(next - 1), *next, t);
}

int Curve::AddKey(const Keyframe& key) {
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

int Curve::AddKey(float time, float value) {
  return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

void Curve::SortKeys() {
  // Stable, so keys sharing a time keep their given order.
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

}  // namespace bonk
