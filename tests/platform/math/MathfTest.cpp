/*
 * Runs scalar helpers for clamping, interpolation, wrapping and angle difference on fixed inputs
 * and compares the results with hand-worked values, then pins down integer clamping and
 * approximate float equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"

namespace bonk {
namespace {

struct ScalarCase {
  const char* what;
  float actual;
  float expected;
};

// SmoothStep at 0.25 is 0.25 * 0.25 * (3 - 0.5) = 0.15625, and PingPong(3.5, 2) is past its peak
// and back at 4 - 3.5 = 0.5. For Repeat(-1e-9, 360), adding 360 to so small a negative rounds to
// 360 itself in float, which is outside the range, so 0 is expected.
TEST(Mathf, ValuesMatchWorkedExamples) {
  const ScalarCase cases[] = {
      {"Clamp below", Clamp(-2.0f, 0.0f, 5.0f), 0.0f},
      {"Clamp above", Clamp(7.0f, 0.0f, 5.0f), 5.0f},
      {"Clamp01 inside", Clamp01(0.25f), 0.25f},
      {"Lerp clamps t", Lerp(2.0f, 4.0f, 1.5f), 4.0f},
      {"LerpUnclamped extrapolates", LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
      {"InverseLerp midpoint", InverseLerp(10.0f, 20.0f, 15.0f), 0.5f},
      {"InverseLerp reversed range", InverseLerp(20.0f, 10.0f, 12.0f), 0.8f},
      {"InverseLerp clamps", InverseLerp(10.0f, 20.0f, 30.0f), 1.0f},
      {"InverseLerp empty range", InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
      {"MoveTowards steps", MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
      {"MoveTowards steps down", MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
      {"MoveTowards stops at target", MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
      {"Repeat positive", Repeat(7.5f, 3.0f), 1.5f},
      {"Repeat negative", Repeat(-1.0f, 3.0f), 2.0f},
      {"Repeat tiny negative stays below length", Repeat(-1e-9f, 360.0f), 0.0f},
      {"PingPong rising", PingPong(1.5f, 2.0f), 1.5f},
      {"PingPong falling", PingPong(3.5f, 2.0f), 0.5f},
      {"SmoothStep midpoint", SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
      {"SmoothStep quarter", SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
      {"SmoothStep clamps", SmoothStep(0.0f, 1.0f, 2.0f), 1.0f},
      {"DeltaAngle across zero", DeltaAngle(350.0f, 10.0f), 20.0f},
      {"DeltaAngle backwards", DeltaAngle(10.0f, 350.0f), -20.0f},
      {"DeltaAngle whole turns", DeltaAngle(0.0f, 725.0f), 5.0f},
      {"DeltaAngle half turn", DeltaAngle(0.0f, 180.0f), 180.0f},
  };
  for (const ScalarCase& c : cases) {
    EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
  }
}

TEST(Mathf, ClampWorksOnIntegers) {
  EXPECT_EQ(Clamp(12, 0, 9), 9);
  EXPECT_EQ(Clamp(-1, 0, 9), 0);
}

// The 0.5 gap at 1e6 is only 5e-7 of the value and passes, while 0.001 at 1 fails. Around zero a
// purely relative tolerance shrinks to almost nothing, so accepting 1e-7 takes an absolute floor,
// one that 1e-4 still exceeds.
TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f));
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Approximately(0.0f, 1e-4f));
}

}  // namespace
}  // namespace bonk
