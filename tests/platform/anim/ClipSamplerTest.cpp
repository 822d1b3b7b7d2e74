// Sampling channels between and beyond their keys, for each interpolation.
#include <gtest/gtest.h>

#include "platform/math/Rotation.h"
#include "platform/render/ClipSampler.h"

namespace bonk::test {
namespace {

// Checks the plain sampler against results worked out by hand, not against another sampler. Small
// channels built here go straight into SampleVector and SampleRotation, with no world or model
// file involved. The vector test runs one pair of end values through linear, step and cubic keys,
// including times outside the key range. The rotation test covers the direction of the blend
// between two keys.
AnimationChannel Channel(Interpolation interpolation, std::vector<float> times,
                         std::vector<glm::vec4> values) {
  AnimationChannel channel;
  channel.interpolation = interpolation;
  channel.times = std::move(times);
  channel.values = std::move(values);
  return channel;
}

TEST(ClipSamplerTest, VectorsByInterpolation) {
  const AnimationChannel linear =
      Channel(Interpolation::Linear, {1, 2}, {{0, 0, 0, 0}, {10, -4, 2, 0}});
  const AnimationChannel step =
      Channel(Interpolation::Step, {1, 2}, {{0, 0, 0, 0}, {10, -4, 2, 0}});
  // Cubic keys: in-tangent, value, out-tangent; flat tangents ease in and out.
  const AnimationChannel cubic = Channel(
      Interpolation::CubicSpline, {1, 2},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {10, -4, 2, 0}, {0, 0, 0, 0}});
  struct Case {
    const AnimationChannel* channel;
    float time;
    glm::vec3 expected;
  };
  // The keys sit at 1 and 2, so times 0, 3 and 9 must hold the nearest end key. With flat tangents
  // the cubic weight at fraction s is 3s² - 2s³: time 1.25 gives 0.1875 - 0.03125 = 0.15625, and
  // 10 times that is 1.5625.
  const Case cases[] = {
      {&linear, 0.0f, {0, 0, 0}},         {&linear, 1.5f, {5, -2, 1}},
      {&linear, 1.75f, {7.5f, -3, 1.5f}}, {&linear, 9.0f, {10, -4, 2}},
      {&step, 1.99f, {0, 0, 0}},          {&step, 2.0f, {10, -4, 2}},
      {&cubic, 1.5f, {5, -2, 1}},         {&cubic, 1.25f, {1.5625f, -0.625f, 0.3125f}},
      {&cubic, 3.0f, {10, -4, 2}},
  };
  for (const Case& c : cases) {
    const glm::vec3 got = SampleVector(*c.channel, c.time);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.time;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.time;
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.time;
  }
}

glm::vec4 AsKey(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

TEST(ClipSamplerTest, RotationsTakeTheShortArc) {
  const glm::quat a = Euler(0, 170, 0);
  // The same turn as -170 written with the opposite sign: still only 20 degrees away.
  const glm::quat b = -Euler(0, -170, 0);
  const AnimationChannel channel = Channel(Interpolation::Linear, {0, 1}, {AsKey(a), AsKey(b)});
  // From 170 the short way runs through 180 to 190, which is -170, so halfway is 180.
  const glm::quat middle = SampleRotation(channel, 0.5f);
  EXPECT_LT(Angle(middle, Euler(0, 180, 0)), 0.01f);
  EXPECT_LT(Angle(SampleRotation(channel, -1.0f), a), 0.01f);
}

}  // namespace
}  // namespace bonk::test
