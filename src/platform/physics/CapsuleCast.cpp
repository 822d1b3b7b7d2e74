#include "platform/physics/CapsuleCast.h"

#include <LinearMath/btScalar.h>

namespace bonk {
namespace {

// Bullet's continuous cast calls a gap this small a touch, and gives up after this many steps.
constexpr btScalar kTouchGap = 0.001f;
constexpr int kMaxSteps = 64;
// Closer cores than this give no trustworthy direction between them.
constexpr btScalar kSmallestCoreGap = 1e-5f;

struct Gap {
  bool known = false;
  btScalar distance = 0.0f;
  btVector3 normal{0.0f, 0.0f, 0.0f};
  btVector3 onCore{0.0f, 0.0f, 0.0f};
};

Gap Measure(const Segment& axis, btScalar radius, const RoundedCore& target) {
  const ClosestPoints closest = target.ClosestTo(axis);
  Gap gap;
  const btVector3 between = closest.onSegment - closest.onOther;
  const btScalar length = between.length();
  if (closest.distance < kSmallestCoreGap || length < kSmallestCoreGap) {
    return gap;
  }
  gap.known = true;
  gap.distance = closest.distance - radius - target.Radius();
  gap.normal = between / length;
  gap.onCore = closest.onOther;
  return gap;
}

}  // namespace

CapsuleCastResult CapsuleCast(const Segment& axis, btScalar radius, const btVector3& delta,
                              const RoundedCore& target) {
  CapsuleCastResult result;
  if (delta.length() == 0.0f) {
    return result;
  }
  Gap gap = Measure(axis, radius, target);
  // Starting sunk in is for Bullet's penetration solver, whose way out is not always the
  // nearest one; the character never starts a move sunk in, it is pushed out first.
  if (gap.distance < 0.0f) {
    result.outcome = CapsuleCastResult::Outcome::Unsure;
    return result;
  }
  btScalar fraction = 0.0f;
  // Moving along or away from the nearest point never touches, even when already touching.
  bool approaching = gap.known && -delta.dot(gap.normal) > SIMD_EPSILON;
  for (int steps = 0; gap.known && approaching && gap.distance > kTouchGap;) {
    const btScalar closing = -delta.dot(gap.normal);
    approaching = closing > SIMD_EPSILON;
    const btScalar next = fraction + gap.distance / closing;
    // A step that no longer moves the capsule forward means it slides past without touching.
    if (!approaching || next > 1.0f || next <= fraction || ++steps > kMaxSteps) {
      return result;
    }
    fraction = next;
    const btVector3 offset = delta * fraction;
    gap = Measure({axis.start + offset, axis.end + offset}, radius, target);
  }
  if (!gap.known) {
    result.outcome = CapsuleCastResult::Outcome::Unsure;
    return result;
  }
  if (!approaching) {
    return result;
  }
  result.outcome = CapsuleCastResult::Outcome::Hit;
  result.fraction = fraction;
  result.normal = gap.normal;
  result.point = gap.onCore + gap.normal * target.Radius();
  return result;
}

}  // namespace bonk
