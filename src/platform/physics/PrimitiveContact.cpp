#include "platform/physics/PrimitiveContact.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <limits>
#include <utility>

namespace bonk {
namespace {

// Below this, lengths count as zero: directions made from them would be noise.
constexpr float kTiny = 1e-6f;

glm::vec3 Axis(int k) {
  glm::vec3 axis(0.0f);
  axis[k] = 1.0f;
  return axis;
}

// Parallel segments are equally close all along the stretch where they lie side by side: its
// middle, as a share of the first segment [p1, p1 + d1] (a is d1's squared length).
float MiddleOfOverlap(const glm::vec3& p1, const glm::vec3& d1, float a, const glm::vec3& p2,
                      const glm::vec3& q2) {
  const float from = glm::dot(p2 - p1, d1) / a;
  const float to = glm::dot(q2 - p1, d1) / a;
  const float low = std::max(0.0f, std::min(from, to));
  const float high = std::min(1.0f, std::max(from, to));
  return std::clamp(0.5f * (low + high), 0.0f, 1.0f);
}

// The point of segment [p, q] closest to point: a sphere's trigger against a body needs no
// more than this.
glm::vec3 ClosestToPoint(const glm::vec3& point, const glm::vec3& p, const glm::vec3& q) {
  const glm::vec3 d = q - p;
  const float e = glm::dot(d, d);
  if (e <= kTiny * kTiny) {
    return p;
  }
  const float t = std::clamp(glm::dot(d, point - p) / e, 0.0f, 1.0f);
  return p + d * t;
}

// The closest points of segments [p1, q1] and [p2, q2], either of which may be a point.
std::pair<glm::vec3, glm::vec3> ClosestOnSegments(const glm::vec3& p1, const glm::vec3& q1,
                                                  const glm::vec3& p2, const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  if (a <= kTiny * kTiny) {
    return {p1, ClosestToPoint(p1, p2, q2)};
  }
  if (e <= kTiny * kTiny) {
    return {ClosestToPoint(p2, p1, q1), p2};
  }
  const glm::vec3 r = p1 - p2;
  const float f = glm::dot(d2, r);
  const float c = glm::dot(d1, r);
  const float b = glm::dot(d1, d2);
  const float denominator = a * e - b * b;
  float s = denominator > kTiny * a * e ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f)
                                        : MiddleOfOverlap(p1, d1, a, p2, q2);
  float t = (b * s + f) / e;
  if (t < 0.0f) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1.0f) {
    t = 1.0f;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
  return {p1 + d1 * s, p2 + d2 * t};
}

// Some unit vector at right angles to direction, or up when it has no length.
glm::vec3 AnyPerpendicular(const glm::vec3& direction) {
  if (glm::length(direction) <= kTiny) {
    return Axis(1);
  }
  const glm::vec3 helper = std::abs(direction.x) < std::abs(direction.y) ? Axis(0) : Axis(1);
  return glm::normalize(glm::cross(direction, helper));
}

// A direction to part two round shapes whose segments meet.
glm::vec3 PartingDirection(const PrimitiveShape& a, const PrimitiveShape& b) {
  const glm::vec3 da = a.end - a.start;
  const glm::vec3 db = b.end - b.start;
  const glm::vec3 across = glm::cross(da, db);
  if (glm::length(across) > kTiny) {
    return glm::normalize(across);
  }
  return AnyPerpendicular(glm::length(da) > kTiny ? da : db);
}

struct SegmentBoxClosest {
  glm::vec3 onSegment{0.0f};
  glm::vec3 onBox{0.0f};
  float distanceSquared = std::numeric_limits<float>::infinity();
};

// The closest points of segment [p0, p1] and the box [-h, h], in the box's frame. Along the
// segment the squared distance is a quadratic between the places where the segment crosses
// one of the box's face planes, so each piece has its own exact minimum.
SegmentBoxClosest ClosestOnSegmentAndBox(const glm::vec3& p0, const glm::vec3& p1,
                                         const glm::vec3& h) {
  if (p0 == p1) {
    const glm::vec3 onBox = glm::clamp(p0, -h, h);
    const glm::vec3 gap = p0 - onBox;
    return SegmentBoxClosest{p0, onBox, glm::dot(gap, gap)};
  }
  const glm::vec3 direction = p1 - p0;
  std::array<float, 8> cuts{0.0f, 1.0f};
  std::size_t count = 2;
  for (int k = 0; k < 3; ++k) {
    if (direction[k] == 0.0f) {
      continue;
    }
    for (const float plane : {-h[k], h[k]}) {
      const float t = (plane - p0[k]) / direction[k];
      if (t > 0.0f && t < 1.0f) {
        cuts[count++] = t;
      }
    }
  }
  // At most eight values: insertion sort.
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) {
      std::swap(cuts[j], cuts[j - 1]);
    }
  }
  SegmentBoxClosest best;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const float t0 = cuts[i];
    const float t1 = cuts[i + 1];
    if (t1 <= t0) {
      continue;
    }
    // Which face planes the piece lies outside of decides the quadratic a t^2 + b t + ...
    const float middle = 0.5f * (t0 + t1);
    float a = 0.0f;
    float b = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const float x = p0[k] + middle * direction[k];
      if (x > h[k] || x < -h[k]) {
        const float offset = p0[k] - (x > h[k] ? h[k] : -h[k]);
        a += direction[k] * direction[k];
        b += 2.0f * offset * direction[k];
      }
    }
    // A piece at a constant distance (lying along a face) counts from its middle.
    const float t = a > 0.0f ? std::clamp(-b / (2.0f * a), t0, t1) : middle;
    const glm::vec3 onSegment = p0 + direction * t;
    const glm::vec3 onBox = glm::clamp(onSegment, -h, h);
    const glm::vec3 gap = onSegment - onBox;
    const float distanceSquared = glm::dot(gap, gap);
    if (distanceSquared < best.distanceSquared) {
      best = SegmentBoxClosest{onSegment, onBox, distanceSquared};
    }
  }
  return best;
}

// How far a segment that meets the box [-h, h] must move to clear it, and which way, in the
// box's frame. The shortest way out is along a face normal of the box or across the segment
// and one of the box's edges: those are all the face directions the two together have.
std::pair<float, glm::vec3> SegmentDepthInBox(const glm::vec3& p0, const glm::vec3& p1,
                                              const glm::vec3& h) {
  float depth = std::numeric_limits<float>::infinity();
  glm::vec3 normal = Axis(1);
  for (int k = 0; k < 3; ++k) {
    const float up = h[k] - std::min(p0[k], p1[k]);
    const float down = std::max(p0[k], p1[k]) + h[k];
    if (up < depth) {
      depth = up;
      normal = Axis(k);
    }
    if (down < depth) {
      depth = down;
      normal = -Axis(k);
    }
  }
  const glm::vec3 direction = p1 - p0;
  const float length = glm::length(direction);
  if (length <= kTiny) {
    return {depth, normal};
  }
  for (int k = 0; k < 3; ++k) {
    const glm::vec3 across = glm::cross(Axis(k), direction);
    const float size = glm::length(across);
    if (size <= kTiny * length) {
      continue;
    }
    const glm::vec3 axis = across / size;
    const float centre = glm::dot(axis, p0);
    const float reach = glm::dot(h, glm::abs(axis));
    const float along = reach - std::abs(centre);
    if (along < depth) {
      depth = along;
      normal = centre >= 0.0f ? axis : -axis;
    }
  }
  return {depth, normal};
}

// The part of segment [p0, p1] inside the box [-h, h], which it meets.
std::pair<glm::vec3, glm::vec3> PartInBox(const glm::vec3& p0, const glm::vec3& p1,
                                          const glm::vec3& h) {
  const glm::vec3 direction = p1 - p0;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int k = 0; k < 3; ++k) {
    if (direction[k] == 0.0f) {
      continue;
    }
    const float t0 = (-h[k] - p0[k]) / direction[k];
    const float t1 = (h[k] - p0[k]) / direction[k];
    enter = std::max(enter, std::min(t0, t1));
    leave = std::min(leave, std::max(t0, t1));
  }
  if (enter > leave) {
    // Only grazing it, within rounding.
    return {p0, p1};
  }
  return {p0 + direction * enter, p0 + direction * leave};
}

}  // namespace

ContactPoint PrimitiveContact::RoundRound(const PrimitiveShape& a, const PrimitiveShape& b) {
  const auto [onA, onB] = ClosestOnSegments(a.start, a.end, b.start, b.end);
  const glm::vec3 gap = onA - onB;
  const float distance = glm::length(gap);
  const glm::vec3 normal = distance > kTiny ? gap / distance : PartingDirection(a, b);
  return ContactPoint{onA - normal * a.radius, normal, distance - a.radius - b.radius};
}

ContactPoint PrimitiveContact::RoundBox(const PrimitiveShape& round, const PrimitiveShape& box,
                                        bool seenFromBox) {
  const glm::mat3 toBox = glm::transpose(box.axes);
  const glm::vec3 p0 = toBox * (round.start - box.start);
  const glm::vec3 p1 = toBox * (round.end - box.start);
  const glm::vec3& h = box.halfExtents;
  // In the box's frame: the normal from the box towards the round shape, and each one's point.
  glm::vec3 normal;
  glm::vec3 onRound;
  glm::vec3 onBox;
  float separation = 0.0f;
  const SegmentBoxClosest closest = ClosestOnSegmentAndBox(p0, p1, h);
  if (closest.distanceSquared > kTiny * kTiny) {
    const float distance = std::sqrt(closest.distanceSquared);
    normal = (closest.onSegment - closest.onBox) / distance;
    onRound = closest.onSegment - normal * round.radius;
    onBox = closest.onBox;
    separation = distance - round.radius;
  } else {
    // The segment goes into the box: each side's point is the one it reaches furthest with
    // into the other along the normal.
    const auto [depth, out] = SegmentDepthInBox(p0, p1, h);
    normal = out;
    const glm::vec3 deepest = glm::dot(p0, normal) <= glm::dot(p1, normal) ? p0 : p1;
    onRound = deepest - normal * round.radius;
    const auto [inside0, inside1] = PartInBox(p0, p1, h);
    const glm::vec3 within =
        glm::dot(inside0, normal) <= glm::dot(inside1, normal) ? inside0 : inside1;
    const float toFace = glm::dot(h, glm::abs(normal)) - glm::dot(normal, within);
    onBox = glm::clamp(within + normal * toFace, -h, h);
    separation = -(depth + round.radius);
  }
  if (seenFromBox) {
    return ContactPoint{box.start + box.axes * onBox, -(box.axes * normal), separation};
  }
  return ContactPoint{box.start + box.axes * onRound, box.axes * normal, separation};
}

std::optional<ContactPoint> PrimitiveContact::Between(const PrimitiveShape& a,
                                                      const PrimitiveShape& b) {
  using Kind = PrimitiveShape::Kind;
  if (a.kind == Kind::Round && b.kind == Kind::Round) {
    return RoundRound(a, b);
  }
  if (a.kind == Kind::Round && b.kind == Kind::Box) {
    return RoundBox(a, b, false);
  }
  if (a.kind == Kind::Box && b.kind == Kind::Round) {
    return RoundBox(b, a, true);
  }
  return std::nullopt;
}

bool PrimitiveContact::SurelyApart(const PrimitiveShape& a, const PrimitiveShape& b, float reach) {
  using Kind = PrimitiveShape::Kind;
  if (a.kind == Kind::Box && b.kind == Kind::Round) {
    return SurelyApart(b, a, reach);
  }
  if (b.kind == Kind::Box && a.kind == Kind::Round) {
    // The round shape's bounding sphere against the box itself: tight for upright capsules
    // over a floor.
    const glm::vec3 local = glm::transpose(b.axes) * (a.Middle() - b.start);
    const glm::vec3 gap = local - glm::clamp(local, -b.halfExtents, b.halfExtents);
    const float clear = a.bound + reach;
    return glm::dot(gap, gap) > clear * clear;
  }
  return BoundsApart(a.Middle(), a.bound, b.Middle(), b.bound, reach);
}

bool PrimitiveContact::Overlap(const PrimitiveShape& a, const PrimitiveShape& b) {
  using Kind = PrimitiveShape::Kind;
  if (a.kind == Kind::Round && b.kind == Kind::Round) {
    const float reach = a.radius + b.radius;
    // Most triggers are spheres: their pairs skip the general segment test.
    if (a.start == a.end) {
      const glm::vec3 gap = a.start - ClosestToPoint(a.start, b.start, b.end);
      return glm::dot(gap, gap) < reach * reach;
    }
    if (b.start == b.end) {
      const glm::vec3 gap = ClosestToPoint(b.start, a.start, a.end) - b.start;
      return glm::dot(gap, gap) < reach * reach;
    }
    const auto [onA, onB] = ClosestOnSegments(a.start, a.end, b.start, b.end);
    const glm::vec3 gap = onA - onB;
    return glm::dot(gap, gap) < reach * reach;
  }
  if (a.kind == Kind::Box && b.kind == Kind::Box) {
    return false;
  }
  const PrimitiveShape& round = a.kind == Kind::Round ? a : b;
  const PrimitiveShape& box = a.kind == Kind::Round ? b : a;
  const glm::mat3 toBox = glm::transpose(box.axes);
  const SegmentBoxClosest closest = ClosestOnSegmentAndBox(
      toBox * (round.start - box.start), toBox * (round.end - box.start), box.halfExtents);
  // A segment that reaches into the box overlaps it whatever the radius.
  return closest.distanceSquared <= kTiny * kTiny ||
         closest.distanceSquared < round.radius * round.radius;
}

}  // namespace bonk
