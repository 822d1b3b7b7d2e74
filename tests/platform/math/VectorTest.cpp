/*
 * Checks vector interpolation, length limiting, stepping, angles and projection against worked
 * values. Most tests walk a table or a few literal cases and compare by component within a small
 * tolerance, while others check a property such as constant length or even turning speed. Zero,
 * parallel and opposite vectors get their own cases, since a direction or turning axis cannot be
 * derived from them. Angle signs are tied to AngleAxis, so the vector and rotation code must agree
 * on which way is positive.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "MathExpect.h"
#include "platform/math/Color.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace bonk {
namespace {

using test::VecNear;

struct SlerpCase {
  const char* what;
  glm::vec3 a;
  glm::vec3 b;
  float t;
  glm::vec3 expected;
};

// Direction and length blend separately: from length 1 to length 3, halfway gives the 45 degree
// direction (h, 0, h) times 2. A third of a quarter turn is 30 degrees, hence (cos 30, sin 30, 0).
// In the opposite case a quarter turn about +Y takes +X to -Z, giving (0, 0, -2).
TEST(VectorSlerp, MatchesWorkedExamples) {
  const float h = 0.70710678f;
  const SlerpCase cases[] = {
      {"quarter turn halfway", {1, 0, 0}, {0, 1, 0}, 0.5f, {h, h, 0}},
      {"quarter turn a third of the way", {1, 0, 0}, {0, 1, 0}, 1.0f / 3.0f, {0.8660254f, 0.5f, 0}},
      {"start", {1, 0, 0}, {0, 1, 0}, 0.0f, {1, 0, 0}},
      {"end", {1, 0, 0}, {0, 1, 0}, 1.0f, {0, 1, 0}},
      {"t above 1 is clamped", {1, 0, 0}, {0, 1, 0}, 2.0f, {0, 1, 0}},
      {"t below 0 is clamped", {1, 0, 0}, {0, 1, 0}, -1.0f, {1, 0, 0}},
      {"lengths 1 and 3 meet at length 2", {1, 0, 0}, {0, 0, 3}, 0.5f, {2 * h, 0, 2 * h}},
      {"same direction blends only length", {0, 2, 0}, {0, 4, 0}, 0.25f, {0, 2.5f, 0}},
      {"zero start falls back to a straight line", {0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},
      {"zero end falls back to a straight line", {2, 0, 0}, {0, 0, 0}, 0.5f, {1, 0, 0}},
      // Opposite horizontal vectors turn about world up and pass through a side, not zero.
      {"opposite horizontal", {2, 0, 0}, {-2, 0, 0}, 0.5f, {0, 0, -2}},
  };
  for (const SlerpCase& c : cases) {
    EXPECT_TRUE(VecNear(Slerp(c.a, c.b, c.t), c.expected)) << c.what;
  }
}

// Turning about world up would not move a vertical vector, so another axis has to be used. Which
// one is left open: only the kept length and the level midpoint are checked.
TEST(VectorSlerp, OppositeVerticalVectorsStayFiniteAndKeepLength) {
  const glm::vec3 middle = Slerp(glm::vec3(0, 3, 0), glm::vec3(0, -3, 0), 0.5f);
  EXPECT_NEAR(glm::length(middle), 3.0f, 1e-4f);
  EXPECT_NEAR(middle.y, 0.0f, 1e-4f);
}

TEST(VectorSlerp, MovesAtConstantAngularSpeedOnAnArc) {
  // A camera position slerped about the origin keeps its distance and turns evenly.
  const glm::vec3 from(0, 5, -10);
  const glm::vec3 to(10, 5, 0);
  // Both points lie sqrt(125) from the origin with a dot product of 25, so the total is acos(0.2),
  // about 78.46 degrees. A straight blend would cut the corner, passing (5, 5, -5) at a distance
  // of only 8.66 instead of 11.18.
  const float total = Angle(from, to);
  for (const float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
    const glm::vec3 p = Slerp(from, to, t);
    EXPECT_NEAR(glm::length(p), glm::length(from), 1e-4f) << t;
    EXPECT_NEAR(Angle(from, p), total * t, 1e-2f) << t;
  }
}

TEST(VectorLerp, ClampsUnlessToldNot) {
  EXPECT_TRUE(VecNear(Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 0.5f), glm::vec3(1, 2, 3)));
  EXPECT_TRUE(VecNear(Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 3.0f), glm::vec3(2, 4, 6)));
  EXPECT_TRUE(VecNear(LerpUnclamped(glm::vec3(0), glm::vec3(2, 4, 6), 1.5f), glm::vec3(3, 6, 9)));
  EXPECT_TRUE(VecNear(Lerp(glm::vec2(0), glm::vec2(2, 4), -1.0f), glm::vec2(0)));
  EXPECT_TRUE(VecNear(Lerp(kRed, kBlue, 0.5f), Color(0.5f, 0, 0.5f, 1)));
  EXPECT_TRUE(VecNear(Lerp(kWhite, kClear, 2.0f), kClear));
}

struct ClampCase {
  glm::vec3 v;
  float maxLength;
  glm::vec3 expected;
};

// (0, -8, 6) has length 10, so a limit of 2.5 scales it by 0.25. A length equal to the limit stays
// as it is, and the zero vector must come back without a division by its length.
TEST(VectorClampMagnitude, ShortensOnlyLongVectors) {
  const ClampCase cases[] = {
      {{3, 4, 0}, 1.0f, {0.6f, 0.8f, 0}}, {{3, 4, 0}, 5.0f, {3, 4, 0}},
      {{3, 4, 0}, 10.0f, {3, 4, 0}},      {{0.2f, 0.1f, -0.3f}, 1.0f, {0.2f, 0.1f, -0.3f}},
      {{0, 0, 0}, 1.0f, {0, 0, 0}},       {{0, -8, 6}, 2.5f, {0, -2, 1.5f}},
  };
  for (const ClampCase& c : cases) {
    EXPECT_TRUE(VecNear(ClampMagnitude(c.v, c.maxLength), c.expected));
  }
  EXPECT_TRUE(VecNear(ClampMagnitude(glm::vec2(6, 8), 5.0f), glm::vec2(3, 4)));
}

TEST(VectorMoveTowards, StepsByTheDistanceAndStopsAtTheTarget) {
  EXPECT_TRUE(VecNear(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4.0f), glm::vec3(0, 0, 4)));
  EXPECT_TRUE(
      VecNear(MoveTowards(glm::vec3(1, 1, 1), glm::vec3(4, 5, 1), 10.0f), glm::vec3(4, 5, 1)));
  EXPECT_TRUE(VecNear(MoveTowards(glm::vec2(0), glm::vec2(3, 4), 2.5f), glm::vec2(1.5f, 2)));
  EXPECT_FLOAT_EQ(Distance(glm::vec3(1, 2, 3), glm::vec3(4, 6, 3)), 5.0f);
}

struct AngleCase {
  glm::vec3 from;
  glm::vec3 to;
  float angle;
  float signedAboutUp;
};

// The last check rules out a plain float arccosine: so near 1, float steps are too coarse to give
// 0.0573 degrees to within 1e-5.
TEST(VectorAngle, DegreesAndTheirSignAboutAnAxis) {
  const AngleCase cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 90.0f, 90.0f},     // forward to right is a positive turn about up
      {{0, 0, 1}, {-1, 0, 0}, 90.0f, -90.0f},   // forward to left is negative
      {{0, 0, 1}, {0, 0, -5}, 180.0f, 180.0f},  // length does not matter
      {{1, 0, 0}, {1, 0, 1}, 45.0f, -45.0f},   {{0, 0, 1}, {0, 0, 1}, 0.0f, 0.0f},
      {{0, 0, 0}, {1, 0, 0}, 0.0f, 0.0f},  // no direction, no angle
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(Angle(c.from, c.to), c.angle, 1e-3f);
    EXPECT_NEAR(SignedAngle(c.from, c.to, glm::vec3(0, 1, 0)), c.signedAboutUp, 1e-3f);
  }
  // Small angles stay precise.
  EXPECT_NEAR(Angle(glm::vec3(0, 0, 1), glm::vec3(0.001f, 0, 1)), 0.0572958f, 1e-5f);
}

TEST(VectorAngle, SignedAngleAgreesWithAngleAxis) {
  const glm::vec3 axis = glm::normalize(glm::vec3(1, 2, -1));
  // The start vector must be square to the axis. Any part along the axis stays put during the
  // turn, and the angle between the two vectors would then be less than 70.
  const glm::vec3 from = ProjectOnPlane(glm::vec3(0, 0, 1), axis);
  const glm::vec3 to = AngleAxis(70.0f, axis) * from;
  EXPECT_NEAR(SignedAngle(from, to, axis), 70.0f, 1e-3f);
}

// The length of the second vector cancels out: 8 / 4 * (0, 2, 0) = (0, 4, 0).
TEST(VectorProject, SplitsAVectorIntoAlongAndAcross) {
  const glm::vec3 v(3, 4, 5);
  EXPECT_TRUE(VecNear(Project(v, glm::vec3(0, 2, 0)), glm::vec3(0, 4, 0)));
  EXPECT_TRUE(VecNear(ProjectOnPlane(v, glm::vec3(0, 2, 0)), glm::vec3(3, 0, 5)));
  EXPECT_TRUE(VecNear(ProjectOnPlane(v, glm::vec3(0)), v));
}

TEST(VectorNormalized, GivesZeroForVectorsTooShortToPoint) {
  EXPECT_TRUE(VecNear(Normalized(glm::vec3(0, 0, 4)), glm::vec3(0, 0, 1)));
  // Compared exactly, because VecNear's tolerance of 1e-4 would also accept the input returned
  // unchanged.
  EXPECT_EQ(Normalized(glm::vec3(1e-7f, 0, 0)), glm::vec3(0));
  EXPECT_EQ(Normalized(glm::vec3(0)), glm::vec3(0));
  EXPECT_EQ(Normalized(glm::vec2(0)), glm::vec2(0));
}

}  // namespace
}  // namespace bonk
