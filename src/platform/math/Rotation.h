// Rotation helpers on glm::quat in the engine's conventions: left-handed, Y up, +Z forward,
// +X right, angles in degrees. A positive turn about +Y takes +Z towards +X; a positive turn
// about +X tips +Z down.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace bonk {

inline const glm::quat kIdentityRotation(1.0f, 0.0f, 0.0f, 0.0f);

// The rotation whose +Z points along forward and whose +Y is as close to up as possible.
// A zero forward gives identity; a forward along up gives the shortest turn from +Z to it.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

// The shortest turn that takes direction from onto direction to; identity for zero vectors.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// Normalised linear blend the short way round; t clamped to [0, 1].
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t);

// Constant-speed blend the short way round; t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);

// A turn of degrees about axis; identity for a zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// Rotation from angles in degrees, applied about Z first, then X, then Y (q = qy * qx * qz).
glm::quat Euler(const glm::vec3& degrees);
glm::quat Euler(float x, float y, float z);

// Angles in degrees in [0, 360) such that Euler(EulerAngles(q)) is q's rotation. X is read in
// [-90, 90] before wrapping; when X is at +-90 (Z and Y turn about the same world axis) Z is
// reported 0 and the whole turn goes into Y.
glm::vec3 EulerAngles(const glm::quat& q);

// Turns from towards to by at most maxDegrees, never past it.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// The angle in degrees, [0, 180], of the turn that takes a onto b.
float Angle(const glm::quat& a, const glm::quat& b);

glm::quat Inverse(const glm::quat& q);

glm::vec3 Forward(const glm::quat& q);
glm::vec3 Up(const glm::quat& q);
glm::vec3 Right(const glm::quat& q);

}  // namespace bonk
