/*
 * Checks a curve made of keys with a time, a value and two tangents, read by cubic Hermite
 * blending between neighbouring keys. Outside its keys a curve holds the nearest end value.
 * Evaluation relies on the keys being in time order: construction and AddKey see to that
 * themselves, while edits through the mutable key list need SortKeys before the next read. The
 * remaining tests cover the special inputs: no keys, one key, infinite tangents, a time that is
 * not a number, and two keys at the same time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/Curve.h"

namespace bonk {
namespace {

struct CurveCase {
  const char* what;
  float t;
  float expected;
};

// The tolerance allows for rounding in the blend, and the label and time in the message show which
// reading failed.
void ExpectReads(const Curve& curve, std::initializer_list<CurveCase> cases) {
  for (const CurveCase& c : cases) {
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.what << " at " << c.t;
  }
}

TEST(CurveLinear, IsAStraightLineClampedAtBothEnds) {
  ExpectReads(Curve::Linear(0, 0, 1, 1), {
                                             {"start", 0.0f, 0.0f},
                                             {"quarter", 0.25f, 0.25f},
                                             {"midpoint", 0.5f, 0.5f},
                                             {"end", 1.0f, 1.0f},
                                             {"before the first key", -2.0f, 0.0f},
                                             {"after the last key", 3.0f, 1.0f},
                                         });
  // A span other than one checks that slopes are scaled by the key spacing.
  ExpectReads(Curve::Linear(2, 10, 6, 2), {
                                              {"midpoint", 4.0f, 6.0f},
                                              {"quarter", 3.0f, 8.0f},
                                              {"before", 0.0f, 10.0f},
                                              {"after", 9.0f, 2.0f},
                                          });
}

TEST(CurveEaseInOut, MeetsTheMidpointAndLagsBeforeIt) {
  // With flat ends the Hermite blend is 3s^2 - 2s^3: 0.15625 at a quarter.
  ExpectReads(Curve::EaseInOut(0, 0, 1, 1), {
                                                {"quarter", 0.25f, 0.15625f},
                                                {"midpoint", 0.5f, 0.5f},
                                                {"three quarters", 0.75f, 0.84375f},
                                                {"clamped after", 1.5f, 1.0f},
                                            });
  // Flat, equal tangents cancel at the middle, so time 2 reads the average of 2 and 6.
  ExpectReads(Curve::EaseInOut(1, 2, 3, 6),
              {{"midpoint", 2.0f, 4.0f}, {"clamped before", 0.0f, 2.0f}});
}

TEST(CurveEvaluate, EmptyAndSingleKeyCurves) {
  // A curve without keys reads zero instead of failing.
  EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
  // The fields are time, value, incoming tangent and outgoing tangent. With a single key there is
  // no segment to blend, so the slopes of 1 have no effect and 7 is read everywhere.
  const Curve single({{0.3f, 7.0f, 1.0f, 1.0f}});
  ExpectReads(single, {{"before", 0.0f, 7.0f}, {"at", 0.3f, 7.0f}, {"after", 9.0f, 7.0f}});
  ExpectReads(Curve::Constant(0, 1, 4.0f), {{"inside", 0.6f, 4.0f}, {"outside", 5.0f, 4.0f}});
}

TEST(CurveEvaluate, UsesTheTangentsOfTheSurroundingKeys) {
  // From (0, 0) leaving with slope 2 to (1, 0) arriving flat: 2 (s^3 - 2s^2 + s) = 0.25 at s = 0.5.
  const Curve bump({{0, 0, 0, 2}, {1, 0, 0, 0}});
  ExpectReads(bump, {{"midpoint", 0.5f, 0.25f}});

  // An overshooting ease: the value goes past the last key before settling.
  const Curve overshoot({{0, 0, 0, 3}, {1, 1, -1, 0}});
  // At 0.8 the value part gives 0.896, the outgoing slope of 3 adds 0.096 and the incoming slope
  // of -1 adds 0.128, about 1.12 in total. The result must not be clamped to the range of the key
  // values.
  EXPECT_GT(overshoot.Evaluate(0.8f), 1.0f);

  // Three keys: each segment reads only its own two keys.
  const Curve three({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 0, 0, 0}});
  ExpectReads(three, {{"first segment", 0.5f, 5.0f}, {"key", 1.0f, 10.0f}, {"second", 2.0f, 5.0f}});
}

TEST(CurveEvaluate, InfiniteTangentHoldsTheValueAsAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite slope put through the blend would not give a usable number, so such a segment
  // holds its first value, 1, right up to the next key, where 5 takes over.
  const Curve steps({{0, 1, 0, inf}, {1, 5, inf, 0}});
  ExpectReads(steps, {{"held", 0.99f, 1.0f}, {"at next key", 1.0f, 5.0f}});
}

// NaN compares false with every number, so ordinary range checks do not catch it. The curve must
// still return a defined value, here the first key's 3.
TEST(CurveEvaluate, NotANumberProgressReadsTheFirstKey) {
  const Curve curve = Curve::Linear(0, 3, 1, 8);
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
}

TEST(CurveKeys, StayInTimeOrder) {
  Curve curve;
  // AddKey returns the index at which the key ends up. The key at time 0 goes in front of the one
  // at time 1, and the key at 0.5 then lands between them, so indices returned earlier can go
  // stale.
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(0.5f, 20.0f), 1);
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[1].value, 20.0f);
  ExpectReads(curve, {{"middle key", 0.5f, 20.0f}, {"first half", 0.25f, 10.0f}});

  // Keys built out of order, as a scene file may list them.
  const Curve fromFile({{1, 1, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(fromFile.Keys().front().time, 0.0f);
  ExpectReads(fromFile, {{"midpoint", 0.5f, 0.5f}});
}

TEST(CurveKeys, EditsThroughTheMutableViewTakeEffectAfterSorting) {
  Curve curve = Curve::Linear(0, 0, 1, 1);
  // The new key is appended after the one at time 1, which breaks the time order until SortKeys
  // moves it to index 1.
  curve.Keys().push_back({0.5f, 4.0f, 0.0f, 0.0f});
  curve.SortKeys();
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[1].time, 0.5f);
  ExpectReads(curve, {{"new key", 0.5f, 4.0f}, {"end", 1.0f, 1.0f}});
}

// The two keys at time 1 form a segment of zero length. Readings on either side use their own
// segments, which are flat at 0 before the jump and at 5 after it.
TEST(CurveKeys, KeysAtTheSameTimeMakeAJump) {
  const Curve jump({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
  ExpectReads(jump, {{"before the jump", 0.999f, 0.0f}, {"after the jump", 1.5f, 5.0f}});
}

}  // namespace
}  // namespace bonk
