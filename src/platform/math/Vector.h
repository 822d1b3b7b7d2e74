// Vector helpers in the engine's conventions: left-handed, Y up, +Z forward, angles in degrees.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bonk {

// Lengths below this count as zero when a direction is needed.
inline constexpr float kVectorEpsilon = 1e-5f;

glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);

// Turns a's direction towards b's by t times the angle between them and blends the length
// linearly, so a position moves on an arc about the origin. t is clamped to [0, 1]. With a
// zero-length end it is a straight-line Lerp; opposite vectors turn about an axis chosen as
// close to world up as possible, so horizontal vectors stay horizontal.
glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);

// Scales v down to maxLength when it is longer; shorter vectors are returned unchanged.
glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);

// Steps current towards target by at most maxDistance, never past it.
glm::vec2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistance);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

float Distance(const glm::vec2& a, const glm::vec2& b);
float Distance(const glm::vec3& a, const glm::vec3& b);

// Unit vector along v, or zero when v is too short to have a direction.
glm::vec2 Normalized(const glm::vec2& v);
glm::vec3 Normalized(const glm::vec3& v);

// Unsigned angle between two vectors in degrees, [0, 180]; 0 when either has no direction.
float Angle(const glm::vec3& from, const glm::vec3& to);

// Angle from `from` to `to` in degrees, positive when the turn is positive about axis (the
// turn AngleAxis(+angle, axis) makes).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// Part of v along onNormal; zero when onNormal has no direction.
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);

// v with its part along planeNormal removed; v itself when the normal has no direction.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);

// A unit vector at right angles to v, as close to world up as possible (world right when v is
// vertical); zero when v has no direction.
glm::vec3 PerpendicularTowardsUp(const glm::vec3& v);

}  // namespace bonk
