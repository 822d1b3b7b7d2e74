#include "platform/physics/SegmentSegmentClosest.h"

#include <algorithm>

namespace bonk {
namespace {

// Below this squared length a segment is taken as a point.
constexpr btScalar kPointLength = 1e-12f;
// Segments this close to parallel have a whole range of nearest pairs; any one will do.
constexpr btScalar kParallel = 1e-6f;

btScalar Clamp01(btScalar value) {
  return std::clamp(value, btScalar(0.0f), btScalar(1.0f));
}

}  // namespace

ClosestPoints SegmentSegmentClosest(const Segment& first, const Segment& second) {
  const btVector3 d1 = first.end - first.start;
  const btVector3 d2 = second.end - second.start;
  const btVector3 r = first.start - second.start;
  const btScalar a = d1.dot(d1);
  const btScalar e = d2.dot(d2);
  const btScalar f = d2.dot(r);
  btScalar s = 0.0f;
  btScalar t = 0.0f;
  if (a <= kPointLength && e > kPointLength) {
    t = Clamp01(f / e);
  } else if (a > kPointLength) {
    const btScalar c = d1.dot(r);
    if (e <= kPointLength) {
      s = Clamp01(-c / a);
    } else {
      const btScalar b = d1.dot(d2);
      const btScalar denominator = a * e - b * b;
      s = denominator > kParallel * a * e ? Clamp01((b * f - c * e) / denominator) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  ClosestPoints closest;
  closest.onSegment = first.start + d1 * s;
  closest.onOther = second.start + d2 * t;
  closest.distance = (closest.onSegment - closest.onOther).length();
  return closest;
}

}  // namespace bonk
