/*
 * Pins down the rotation conventions the engine code relies on: axis directions, turn signs, Euler
 * order, and what happens on degenerate input. Tables of inputs are turned into quaternions and
 * judged by where they send a vector or by the angle left between two rotations. Quaternion
 * components are not compared directly, because q and -q are the same rotation. The Euler tests go
 * both ways, from angles to quaternion and back, with special attention to X at plus or minus 90,
 * where the angles stop being unique.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "MathExpect.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace bonk {
namespace {

using test::AnglesNear;
using test::SameRotation;
using test::VecNear;

bool IsFinite(const glm::quat& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

struct TurnCase {
  const char* what;
  glm::quat rotation;
  glm::vec3 input;
  glm::vec3 expected;
};

// The order rows use inputs whose result changes if two turns are swapped. For Euler(90, 90, 0),
// yawing first would carry forward to (1, 0, 0), which the pitch about X then leaves alone,
// instead of the expected (0, -1, 0). For Euler(90, 0, 90), pitching first would leave right
// unmoved and the roll would end at (0, 1, 0).
TEST(RotationConventions, TurnsFollowTheEngineAxes) {
  const TurnCase cases[] = {
      {"yaw +90 turns forward to the right", Euler(0, 90, 0), {0, 0, 1}, {1, 0, 0}},
      {"pitch -90 tips forward straight up", Euler(-90, 0, 0), {0, 0, 1}, {0, 1, 0}},
      {"pitch +90 tips forward down", Euler(90, 0, 0), {0, 0, 1}, {0, -1, 0}},
      {"roll +90 turns right to up", Euler(0, 0, 90), {1, 0, 0}, {0, 1, 0}},
      // Order: X is applied before Y, so the pitched-down forward is not moved by the yaw.
      {"X before Y", Euler(90, 90, 0), {0, 0, 1}, {0, -1, 0}},
      // Order: Z is applied before Y, so right rolled to up is not moved by the yaw.
      {"Z before Y", Euler(0, 90, 90), {1, 0, 0}, {0, 1, 0}},
      // Order: Z before X, so right rolled to up is then pitched on to forward.
      {"Z before X", Euler(90, 0, 90), {1, 0, 0}, {0, 0, 1}},
      {"AngleAxis about up", AngleAxis(90, {0, 1, 0}), {0, 0, 1}, {1, 0, 0}},
      {"AngleAxis normalises its axis", AngleAxis(180, {0, 5, 0}), {0, 0, 1}, {0, 0, -1}},
      {"AngleAxis with no axis is no turn", AngleAxis(45, {0, 0, 0}), {1, 2, 3}, {1, 2, 3}},
  };
  for (const TurnCase& c : cases) {
    EXPECT_TRUE(VecNear(c.rotation * c.input, c.expected)) << c.what;
  }
}

TEST(RotationConventions, ForwardUpRightAreTheTurnedAxes) {
  const glm::quat yaw = Euler(0, 90, 0);
  EXPECT_TRUE(VecNear(Forward(yaw), glm::vec3(1, 0, 0)));
  EXPECT_TRUE(VecNear(Right(yaw), glm::vec3(0, 0, -1)));
  EXPECT_TRUE(VecNear(Up(yaw), glm::vec3(0, 1, 0)));
  EXPECT_TRUE(VecNear(Forward(kIdentityRotation), glm::vec3(0, 0, 1)));
}

struct LookCase {
  const char* what;
  glm::vec3 forward;
  glm::vec3 up;
};

// The forward vectors need not have unit length. For (0, -3, 4) the unit forward is (0, -0.6,
// 0.8); taking that part out of up leaves (0, 0.64, 0.48), so the expected up is (0, 0.8, 0.6).
TEST(RotationLookRotation, PointsForwardAndKeepsUpClosest) {
  const LookCase cases[] = {
      {"right", {1, 0, 0}, {0, 1, 0}},           {"behind", {0, 0, -1}, {0, 1, 0}},
      {"down and ahead", {0, -3, 4}, {0, 1, 0}}, {"diagonal, long vector", {5, 2, -7}, {0, 1, 0}},
      {"custom up", {0, 0, 1}, {1, 1, 0}},
  };
  for (const LookCase& c : cases) {
    const glm::quat q = LookRotation(c.forward, c.up);
    const glm::vec3 forward = glm::normalize(c.forward);
    EXPECT_TRUE(VecNear(Forward(q), forward)) << c.what;
    // Up lies in the plane of forward and the wanted up, on the wanted up's side.
    const glm::vec3 wantedUp = Normalized(ProjectOnPlane(c.up, forward));
    EXPECT_TRUE(VecNear(Up(q), wantedUp)) << c.what;
  }
}

TEST(RotationLookRotation, LookingRightIsAYawOf90) {
  const glm::quat q = LookRotation(glm::vec3(1, 0, 0));
  EXPECT_TRUE(VecNear(Forward(q), glm::vec3(1, 0, 0)));
  EXPECT_TRUE(AnglesNear(EulerAngles(q), glm::vec3(0, 90, 0)));
}

TEST(RotationLookRotation, DegenerateInputsGiveFiniteRotations) {
  EXPECT_TRUE(SameRotation(LookRotation(glm::vec3(0)), kIdentityRotation));
  // A direction along Y leaves a Y up vector with no part across it, so the roll is open. Only
  // finiteness and the forward direction are checked.
  for (const glm::vec3 forward : {glm::vec3(0, 1, 0), glm::vec3(0, -2, 0)}) {
    const glm::quat q = LookRotation(forward);
    ASSERT_TRUE(IsFinite(q));
    EXPECT_TRUE(VecNear(Forward(q), glm::normalize(forward)));
  }
}

TEST(RotationFromTo, TakesTheShortestTurnEvenWhenOpposite) {
  const glm::quat quarter = FromToRotation(glm::vec3(0, 0, 2), glm::vec3(3, 0, 0));
  EXPECT_TRUE(SameRotation(quarter, Euler(0, 90, 0)));
  // Opposite vectors have no single turning axis, so the test accepts any half turn that carries
  // one onto the other.
  const glm::quat half = FromToRotation(glm::vec3(0, 0, 1), glm::vec3(0, 0, -1));
  ASSERT_TRUE(IsFinite(half));
  EXPECT_TRUE(VecNear(half * glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)));
  EXPECT_NEAR(Angle(kIdentityRotation, half), 180.0f, 1e-3f);
}

TEST(RotationEuler, RoundTripsAwayFromThePoles) {
  // Each row: angles in, the angles read back in [0, 360).
  const glm::vec3 table[][2] = {
      {{0, 0, 0}, {0, 0, 0}},         {{0, 90, 0}, {0, 90, 0}},
      {{30, 45, 60}, {30, 45, 60}},   {{-30, -45, -10}, {330, 315, 350}},
      {{89, 179, 1}, {89, 179, 1}},   {{-89.5f, 10, 200}, {270.5f, 10, 200}},
      {{10, 370, -720}, {10, 10, 0}}, {{45, 270, 135}, {45, 270, 135}},
  };
  for (const auto& row : table) {
    const glm::vec3 read = EulerAngles(Euler(row[0]));
    EXPECT_TRUE(AnglesNear(read, row[1], 0.01f)) << test::Describe(row[0]);
    // AnglesNear ignores whole turns and would take -30 for 330, so the [0, 360) range needs its
    // own check.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(read[i], 0.0f);
      EXPECT_LT(read[i], 360.0f);
    }
  }
}

TEST(RotationEuler, XBeyond90ReadsBackAsTheSameRotation) {
  // X is read in [-90, 90]; (120, 0, 0) comes back as (60, 180, 180).
  const glm::quat q = Euler(120, 0, 0);
  const glm::vec3 read = EulerAngles(q);
  EXPECT_TRUE(AnglesNear(read, glm::vec3(60, 180, 180)));
  EXPECT_TRUE(SameRotation(Euler(read), q));
}

// At X = 90 or -90 the Y and Z turns share one axis, and only their combination can be read back.
// Z is then reported as 0 and Y takes all of it, which lets a caller drop X and keep the heading.
TEST(RotationEuler, AtThePolesZIsZeroAndYCarriesTheTurn) {
  // A fallen character: tipped -90 about X keeping its heading, stood back up from the angles.
  const glm::quat fallen = Euler(-90, 30, 0);
  const glm::vec3 read = EulerAngles(fallen);
  EXPECT_TRUE(AnglesNear(read, glm::vec3(270, 30, 0)));
  EXPECT_TRUE(SameRotation(Euler(0, read.y, read.z), Euler(0, 30, 0)));

  // With a roll as well the angles differ but the rotation survives.
  for (const glm::vec3 angles : {glm::vec3(90, 40, 20), glm::vec3(-90, 40, 20)}) {
    // (90, 40, 20) reads back as (90, 20, 0), since the roll works against the yaw there; (-90,
    // 40, 20) reads back as (270, 60, 0), since there it adds to it.
    const glm::vec3 back = EulerAngles(Euler(angles));
    EXPECT_FLOAT_EQ(back.z, 0.0f) << test::Describe(angles);
    // Close to a pole a sine barely changes with its angle: an error of 6e-8 near 1 stands for
    // about 0.02 degrees. The check therefore allows 0.05 rather than the default 0.01.
    EXPECT_TRUE(SameRotation(Euler(back), Euler(angles), 0.05f)) << test::Describe(angles);
  }
}

TEST(RotationEuler, ReadAnglesRebuildAnyRotation) {
  // A spread of rotations, near the poles included.
  for (float x = -90.0f; x <= 90.0f; x += 7.5f) {
    for (float y = 0.0f; y < 360.0f; y += 50.0f) {
      for (float z = -170.0f; z < 180.0f; z += 65.0f) {
        const glm::quat q = Euler(x, y, z);
        EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q, 0.05f)) << x << " " << y << " " << z;
      }
    }
  }
}

struct BlendCase {
  const char* what;
  glm::quat actual;
  float expectedYaw;
};

// The rows with -end hold the same rotation with its sign flipped. Blended without flipping it
// back, the midpoint would land at a yaw of -135 instead of 45. The extrapolated row is -1 * start
// + 2 * end before normalising: 2 atan(2 sin 20 / (2 cos 20 - 1)) = 75.756 degrees.
TEST(RotationBlend, LerpIsNormalisedAndSlerpIsEven) {
  const glm::quat start = kIdentityRotation;
  const glm::quat end = AngleAxis(90, {0, 1, 0});
  // nlerp at 0.25: 2 atan(0.25 sin 45 / (0.75 + 0.25 cos 45)) = 21.598 degrees.
  const BlendCase cases[] = {
      {"nlerp midpoint", Lerp(start, end, 0.5f), 45.0f},
      {"nlerp quarter is not even", Lerp(start, end, 0.25f), 21.598f},
      {"slerp quarter is even", Slerp(start, end, 0.25f), 22.5f},
      {"nlerp clamps t", Lerp(start, end, 3.0f), 90.0f},
      {"slerp clamps t", Slerp(start, end, -1.0f), 0.0f},
      {"nlerp goes the short way", Lerp(start, -end, 0.5f), 45.0f},
      {"slerp goes the short way", Slerp(start, -end, 0.5f), 45.0f},
      {"unclamped nlerp extrapolates", LerpUnclamped(start, AngleAxis(40, {0, 1, 0}), 2.0f),
       75.756f},
  };
  for (const BlendCase& c : cases) {
    EXPECT_NEAR(glm::length(c.actual), 1.0f, 1e-5f) << c.what;
    EXPECT_TRUE(SameRotation(c.actual, AngleAxis(c.expectedYaw, {0, 1, 0}))) << c.what;
  }
}

// The start is 135 degrees from the goal. Near the goal each step leaves about 0.8 of the gap, and
// 0.8 to the 60th is about 1.5e-6, so what remains is far below the 0.01 degrees allowed.
TEST(RotationBlend, RepeatedFractionalNlerpConverges) {
  // The enemy turns a fifth of the remaining way each frame.
  const glm::quat goal = LookRotation(glm::vec3(-1, 0, -1));
  glm::quat current = kIdentityRotation;
  for (int frame = 0; frame < 60; ++frame) {
    current = Lerp(current, goal, 0.2f);
  }
  EXPECT_TRUE(SameRotation(current, goal));
}

TEST(RotationTowards, StepsByAtMostTheGivenAngle) {
  const glm::quat end = AngleAxis(90, {0, 1, 0});
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentityRotation, end, 30.0f), Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentityRotation, end, 120.0f), end));
  // With no turn left there is nothing to scale the step by; a NaN result would fail here, because
  // SameRotation only succeeds when the angle compares as within tolerance.
  EXPECT_TRUE(SameRotation(RotateTowards(end, end, 5.0f), end));
}

TEST(RotationAngle, MeasuresTheTurnBetween) {
  EXPECT_NEAR(Angle(AngleAxis(30, {0, 1, 0}), AngleAxis(-20, {0, 1, 0})), 50.0f, 1e-3f);
  EXPECT_NEAR(Angle(AngleAxis(170, {1, 0, 0}), AngleAxis(-170, {1, 0, 0})), 20.0f, 1e-3f);
  EXPECT_NEAR(Angle(Euler(10, 20, 30), -Euler(10, 20, 30)), 0.0f, 1e-3f);
  // The cosine of half this angle differs from 1 by about 4e-9, which float rounds away. An angle
  // taken from a plain float arccosine of the dot product would read 0 and miss the 0.001
  // tolerance.
  EXPECT_NEAR(Angle(kIdentityRotation, AngleAxis(0.01f, {0, 0, 1})), 0.01f, 1e-3f);
}

TEST(RotationInverse, UndoesTheTurn) {
  const glm::quat q = Euler(25, -70, 110);
  const glm::vec3 v(1, -2, 3);
  EXPECT_TRUE(VecNear(Inverse(q) * (q * v), v));
  EXPECT_TRUE(SameRotation(q * Inverse(q), kIdentityRotation));
}

}  // namespace
}  // namespace bonk
