/*
 * Implements the vector helpers; the templates at the top hold the code that the 2D and 3D
 * overloads share. NormalizedOf returns an exact zero for vectors too short to have a direction,
 * so its result can be tested with ==, as PerpendicularTowardsUp does. SlerpUnclamped splits each
 * vector into direction and length, turns the one and blends the other, and needs
 * PerpendicularTowardsUp for an axis when the directions are opposite.
 */
#include "platform/math/Vector.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/math/Mathf.h"

namespace bonk {
namespace {

// Leaves t unclamped; the Lerp overloads clamp it before calling.
template <typename V>
V LerpOf(const V& a, const V& b, float t) {
  return a + (b - a) * t;
}

template <typename V>
V ClampMagnitudeOf(const V& v, float maxLength) {
  const float length = glm::length(v);
  // The zero test keeps a negative maxLength from dividing by zero.
  if (length <= maxLength || length == 0.0f) {
    return v;
  }
  // (3, 4) limited to 2 is scaled by 0.4 to (1.2, 1.6).
  return v * (maxLength / length);
}

template <typename V>
V MoveTowardsOf(const V& current, const V& target, float maxDistance) {
  const V delta = target - current;
  const float distance = glm::length(delta);
  // Returning target itself makes repeated steps end exactly on it, with no rounding left over.
  if (distance <= maxDistance || distance == 0.0f) {
    return target;
  }
  // One unit from (0, 0) towards (3, 4) covers a fifth of the way, to (0.6, 0.8).
  return current + delta * (maxDistance / distance);
}

template <typename V>
V NormalizedOf(const V& v) {
  const float length = glm::length(v);
  if (length < kVectorEpsilon) {
    return V(0.0f);
  }
  return v / length;
}

// Rotates unit vector v about unit axis by angle radians (Rodrigues), in the engine's sense.
glm::vec3 RotateAbout(const glm::vec3& v, const glm::vec3& axis, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // The cross term sets the sense: about +Y, Y x Z = X, so a positive angle takes +Z towards +X.
  return v * c + glm::cross(axis, v) * s + axis * glm::dot(axis, v) * (1.0f - c);
}

}  // namespace

glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t) {
  return LerpOf(a, b, t);
}
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
  return LerpOf(a, b, t);
}
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
  return LerpOf(a, b, Clamp01(t));
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return LerpOf(a, b, Clamp01(t));
}

glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

glm::vec3 SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
  const float lengthA = glm::length(a);
  const float lengthB = glm::length(b);
  // Without two directions there is no angle to turn through, and the divisions below would blow
  // up.
  if (lengthA < kVectorEpsilon || lengthB < kVectorEpsilon) {
    return LerpOf(a, b, t);
  }
  const glm::vec3 dirA = a / lengthA;
  const glm::vec3 dirB = b / lengthB;
  const glm::vec3 normal = glm::cross(dirA, dirB);
  const float sine = glm::length(normal);
  const float cosine = glm::dot(dirA, dirB);
  const float length = LerpUnclamped(lengthA, lengthB, t);
  // The sine is near zero for both equal and opposite directions; the sign of the cosine tells
  // them apart.
  if (sine < kVectorEpsilon && cosine > 0.0f) {
    // Same direction: only the length changes.
    return NormalizedOf(LerpOf(dirA, dirB, t)) * length;
  }
  const glm::vec3 axis = sine < kVectorEpsilon ? PerpendicularTowardsUp(dirA) : normal / sine;
  const float angle = std::atan2(sine, cosine);
  // From (2, 0, 0) to (0, 0, 4) at t = 0.5: the direction turns 45 of 90 degrees and the length is
  // 3, giving about (2.12, 0, 2.12).
  return RotateAbout(dirA, axis, angle * t) * length;
}

glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength) {
  return ClampMagnitudeOf(v, maxLength);
}
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
  return ClampMagnitudeOf(v, maxLength);
}

glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance) {
  return MoveTowardsOf(current, target, maxDistance);
}
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  return MoveTowardsOf(current, target, maxDistance);
}

float Distance(const glm::vec2& a, const glm::vec2& b) {
  return glm::length(b - a);
}
float Distance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(b - a);
}

glm::vec2 Normalized(const glm::vec2& v) {
  return NormalizedOf(v);
}
glm::vec3 Normalized(const glm::vec3& v) {
  return NormalizedOf(v);
}

// The inputs need not be unit vectors: cross and dot products both scale with the two lengths,
// which cancel inside atan2.
float Angle(const glm::vec3& from, const glm::vec3& to) {
  if (glm::length(from) < kVectorEpsilon || glm::length(to) < kVectorEpsilon) {
    return 0.0f;
  }
  // atan2 keeps small angles precise where acos of a dot product would not.
  return glm::degrees(std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)));
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float angle = Angle(from, to);
  // Only the side axis lies on counts, not its length. From +Z to +X is 90 about +Y and -90 about
  // -Y; a zero dot product keeps the angle positive.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
  const float lengthSquared = glm::dot(onNormal, onNormal);
  if (lengthSquared < kVectorEpsilon * kVectorEpsilon) {
    return glm::vec3(0.0f);
  }
  // Dividing by the squared length allows a normal of other than unit length: (3, 4, 0) onto (0,
  // 2, 0) is 8 / 4 = 2 times the normal, (0, 4, 0).
  return onNormal * (glm::dot(v, onNormal) / lengthSquared);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
  return v - Project(v, planeNormal);
}

glm::vec3 PerpendicularTowardsUp(const glm::vec3& v) {
  const glm::vec3 dir = NormalizedOf(v);
  if (dir == glm::vec3(0.0f)) {
    return dir;
  }
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Removing the part of up along dir leaves a vector that shrinks to nothing as dir nears
  // vertical; world right is then almost at right angles to dir and takes over.
  const glm::vec3 candidate = up - dir * glm::dot(up, dir);
  if (glm::length(candidate) >= kVectorEpsilon) {
    return glm::normalize(candidate);
  }
  const glm::vec3 right(1.0f, 0.0f, 0.0f);
  return glm::normalize(right - dir * glm::dot(right, dir));
}

}  // namespace bonk
