// Comparisons for vectors and rotations that print both values when they fail.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <sstream>
#include <string>

#include "platform/math/Rotation.h"

namespace bonk::test {

template <glm::length_t L>
std::string Describe(const glm::vec<L, float>& v) {
  std::ostringstream out;
  out << "(";
  for (glm::length_t i = 0; i < L; ++i) {
    out << (i == 0 ? "" : ", ") << v[i];
  }
  out << ")";
  return out.str();
}

inline std::string Describe(const glm::quat& q) {
  return Describe(glm::vec4(q.w, q.x, q.y, q.z)) + " (w, x, y, z)";
}

template <glm::length_t L>
::testing::AssertionResult VecNear(const glm::vec<L, float>& actual,
                                   const glm::vec<L, float>& expected, float tolerance = 1e-4f) {
  for (glm::length_t i = 0; i < L; ++i) {
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure()
             << Describe(actual) << " is not within " << tolerance << " of " << Describe(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// Two quaternions are the same rotation when the turn between them is (nearly) zero; q and -q
// count as equal.
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float toleranceDegrees = 0.01f) {
  const float angle = Angle(actual, expected);
  if (angle <= toleranceDegrees) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << Describe(actual) << " is " << angle << " degrees from " << Describe(expected);
}

// Angles in degrees that may differ by whole turns.
inline ::testing::AssertionResult AnglesNear(const glm::vec3& actual, const glm::vec3& expected,
                                             float tolerance = 0.01f) {
  for (int i = 0; i < 3; ++i) {
    const float difference = std::remainder(actual[i] - expected[i], 360.0f);
    if (!(std::abs(difference) <= tolerance)) {
      return ::testing::AssertionFailure()
             << Describe(actual) << " differs from " << Describe(expected) << " in component " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bonk::test
