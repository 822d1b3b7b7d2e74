/*
 * Builds, blends and takes apart rotations held as quaternions. Both kinds of blend flip the
 * target's sign when that gives the shorter way, and finish by normalising. Slerp and
 * RotateTowards go through SlerpUnclamped, which hands nearly equal rotations to the linear blend,
 * and LookRotation falls back on FromToRotation when up gives no sideways axis. Euler and
 * EulerAngles depend on the same turn order, so a change to one must be matched in the other.
 */
#include "platform/math/Rotation.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "platform/math/Mathf.h"
#include "platform/math/Vector.h"

namespace bonk {
namespace {

// Below this cosine of the X angle the Y and Z turns cannot be told apart.
constexpr double kGimbalCosine = 1e-5;

// q and -q are the same rotation, but blending towards the one with a negative dot product would
// take the long way round.
glm::quat ShortWayTo(const glm::quat& a, const glm::quat& b) {
  return glm::dot(a, b) < 0.0f ? -b : b;
}

glm::quat NormalizedOrIdentity(const glm::quat& q) {
  const float length = glm::length(q);
  if (length < kVectorEpsilon) {
    return kIdentityRotation;
  }
  return q / length;
}

// atan2 yields negative angles too, so -90 comes out as 270.
float WrapDegrees(double degrees) {
  const float wrapped = Repeat(static_cast<float>(degrees), 360.0f);
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 z = Normalized(forward);
  if (z == glm::vec3(0.0f)) {
    return kIdentityRotation;
  }
  // up need not be at right angles to forward, hence the normalising. The cross product vanishes
  // when up is zero or parallel to forward, which the next test catches.
  const glm::vec3 x = Normalized(glm::cross(up, z));
  if (x == glm::vec3(0.0f)) {
    return FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), z);
  }
  // Already unit length, since z and x are unit vectors at right angles. The three become the
  // matrix columns, the images of the local axes.
  const glm::vec3 y = glm::cross(z, x);
  return NormalizedOrIdentity(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a = Normalized(from);
  const glm::vec3 b = Normalized(to);
  if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) {
    return kIdentityRotation;
  }
  const float cosine = glm::dot(a, b);
  // Near a half turn both 1 + cosine and the cross product shrink to nothing, leaving no axis to
  // normalise.
  if (cosine < -1.0f + 1e-6f) {
    // Opposite: half a turn about any axis at right angles.
    return glm::angleAxis(glm::pi<float>(), PerpendicularTowardsUp(a));
  }
  // Half-angle form: (1 + cos, a x b) normalised is the turn by the full angle.
  const glm::vec3 axis = glm::cross(a, b);
  // For a quarter turn this is w = 1 with an axis part of length 1, normalised to 0.707 each: the
  // cosine and sine of 45 degrees.
  return NormalizedOrIdentity(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat LerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  const glm::quat target = ShortWayTo(a, b);
  return NormalizedOrIdentity(a * (1.0f - t) + target * t);
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
  const glm::quat target = ShortWayTo(a, b);
  // Rounding can push the dot product of unit quaternions just past 1, where acos gives NaN.
  const float cosine = Clamp(glm::dot(a, target), -1.0f, 1.0f);
  // The weights below divide by the sine, which goes to zero as the rotations meet; a linear blend
  // is as good there.
  if (cosine > 1.0f - 1e-6f) {
    return LerpUnclamped(a, target, t);
  }
  const float angle = std::acos(cosine);
  const float sine = std::sin(angle);
  // The angle between unit quaternions is half the turn between the rotations. For rotations 90
  // degrees apart it is 45, and t = 0.5 gives both weights sin 22.5 / sin 45, about 0.541.
  const float weightA = std::sin((1.0f - t) * angle) / sine;
  const float weightB = std::sin(t * angle) / sine;
  return NormalizedOrIdentity(a * weightA + target * weightB);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  const glm::vec3 unit = Normalized(axis);
  if (unit == glm::vec3(0.0f)) {
    return kIdentityRotation;
  }
  return glm::angleAxis(glm::radians(degrees), unit);
}

glm::quat Euler(const glm::vec3& degrees) {
  const glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::quat Euler(float x, float y, float z) {
  return Euler(glm::vec3(x, y, z));
}

glm::vec3 EulerAngles(const glm::quat& q) {
  // Worked in double so angles near the +-90 X pole keep their precision. With R = Ry Rx Rz:
  // R12 = -sin x, (R02, R22) = cos x (sin y, cos y), (R10, R11) = cos x (sin z, cos z).
  const glm::dmat3 m = glm::mat3_cast(glm::dquat(NormalizedOrIdentity(q)));
  // GLM indexes matrices by column first; this swaps the order to match the Rrc names in the
  // comments.
  const auto r = [&m](int row, int column) { return m[column][row]; };
  // Never negative, which is what keeps x within [-90, 90].
  const double cosX = std::hypot(r(0, 2), r(2, 2));
  const double x = std::atan2(-r(1, 2), cosX);
  // Near the pole the pairs used for y and z below are both close to zero and their atan2 would be
  // noise.
  if (cosX < kGimbalCosine) {
    // With z = 0: R00 = cos y, R20 = -sin y.
    const double y = std::atan2(-r(2, 0), r(0, 0));
    return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), 0.0f);
  }
  const double y = std::atan2(r(0, 2), r(2, 2));
  const double z = std::atan2(r(1, 0), r(1, 1));
  return glm::vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
                   WrapDegrees(glm::degrees(z)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // The zero test matters for a negative maxDegrees, which fails the first test and would then
  // divide by zero.
  if (angle <= maxDegrees || angle == 0.0f) {
    return ShortWayTo(from, to);
  }
  // With 120 degrees to go and a limit of 30, t is 0.25.
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // The turn from a to b: its vector length is the sine of half the angle and |w| the cosine.
  // Dropping the sign of w makes q and -q read alike and caps the result at 180.
  const glm::quat d = glm::conjugate(NormalizedOrIdentity(a)) * NormalizedOrIdentity(b);
  const float vectorLength = glm::length(glm::vec3(d.x, d.y, d.z));
  return glm::degrees(2.0f * std::atan2(vectorLength, std::fabs(d.w)));
}

glm::quat Inverse(const glm::quat& q) {
  return glm::inverse(q);
}

glm::vec3 Forward(const glm::quat& q) {
  return q * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Up(const glm::quat& q) {
  return q * glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Right(const glm::quat& q) {
  return q * glm::vec3(1.0f, 0.0f, 0.0f);
}

}  // namespace bonk
