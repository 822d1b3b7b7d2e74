#include "platform/physics/SegmentBoxClosest.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bonk {
namespace {

btVector3 ClampToBox(const btVector3& point, const btVector3& halfExtents) {
  btVector3 clamped = point;
  clamped.setMax(-halfExtents);
  clamped.setMin(halfExtents);
  return clamped;
}

btScalar SquaredDistanceToBox(const btVector3& point, const btVector3& halfExtents) {
  return (point - ClampToBox(point, halfExtents)).length2();
}

}  // namespace

// The squared distance from a point running along the segment to the box is convex, and a
// plain quadratic between the places where the point crosses one of the box's face planes.
// Each such piece has its lowest point in closed form; the lowest of them is the answer.
ClosestPoints SegmentBoxClosest(const Segment& segment, const btVector3& halfExtents) {
  const btVector3 along = segment.end - segment.start;
  std::array<btScalar, 8> cuts{};
  std::size_t count = 0;
  cuts[count++] = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (along[axis] == 0.0f) {
      continue;
    }
    for (const btScalar plane : {-halfExtents[axis], halfExtents[axis]}) {
      const btScalar at = (plane - segment.start[axis]) / along[axis];
      if (at > 0.0f && at < 1.0f) {
        cuts[count++] = at;
      }
    }
  }
  cuts[count++] = 1.0f;
  // Few enough to put in order by hand.
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) {
      std::swap(cuts[j], cuts[j - 1]);
    }
  }

  btScalar best = 0.0f;
  btScalar bestDistance = SquaredDistanceToBox(segment.start, halfExtents);
  for (std::size_t i = 0; i + 1 < count && bestDistance > 0.0f; ++i) {
    const btScalar low = cuts[i];
    const btScalar high = cuts[i + 1];
    // On this piece each axis is either inside its slab or beyond one face plane for good.
    const btVector3 middle = segment.start + along * (0.5f * (low + high));
    btScalar slope = 0.0f;
    btScalar curve = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
      const btScalar extent = halfExtents[axis];
      if (middle[axis] > extent || middle[axis] < -extent) {
        const btScalar plane = middle[axis] > extent ? extent : -extent;
        slope += (segment.start[axis] - plane) * along[axis];
        curve += along[axis] * along[axis];
      }
    }
    const btScalar at = curve > 0.0f ? std::clamp(-slope / curve, low, high) : 0.5f * (low + high);
    const btScalar distance = SquaredDistanceToBox(segment.start + along * at, halfExtents);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = at;
    }
  }
  const btScalar endDistance = SquaredDistanceToBox(segment.end, halfExtents);
  if (endDistance < bestDistance) {
    bestDistance = endDistance;
    best = 1.0f;
  }

  ClosestPoints closest;
  closest.onSegment = best == 1.0f ? segment.end : segment.start + along * best;
  closest.onOther = ClampToBox(closest.onSegment, halfExtents);
  closest.distance = (closest.onSegment - closest.onOther).length();
  return closest;
}

}  // namespace bonk
