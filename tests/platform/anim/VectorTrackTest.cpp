// The remembered-key vector sampler against the plain one: the same bits at every time, in
// whatever order the times come, for each interpolation and the awkward key layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/anim/VectorTrack.h"
#include "platform/render/ClipSampler.h"

namespace bonk::test {
namespace {

AnimationChannel Vectors(Interpolation interpolation, std::vector<float> times,
                         std::vector<glm::vec4> values) {
  AnimationChannel channel;
  channel.target = ChannelTarget::Translation;
  channel.interpolation = interpolation;
  channel.times = std::move(times);
  channel.values = std::move(values);
  return channel;
}

bool SameBits(const glm::vec3& a, const glm::vec3& b) {
  return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
}

// Frames running on through two loops, then back, jumps, exact key times and beyond the ends.
std::vector<float> Times(float length) {
  std::vector<float> times;
  for (float t = 0.0f; t < 2.0f * length; t += 1.0f / 60.0f) {
    times.push_back(t < length ? t : t - length);
  }
  for (float t = length; t > -0.1f; t -= 0.037f) {
    times.push_back(t);
  }
  for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.9f, 0.1f, 0.6f, 0.3f, 5.0f, -1.0f}) {
    times.push_back(t * length);
  }
  return times;
}

TEST(VectorTrackTest, SamplesTheSameBitsAsThePlainSampler) {
  struct Case {
    const char* name;
    AnimationChannel channel;
  };
  const Case cases[] = {
      {"a path over several keys",
       Vectors(
           Interpolation::Linear, {0.0f, 0.2f, 0.45f, 0.8f, 1.0f},
           {{0, 0, 0, 0}, {1.5f, -2, 0.3f, 0}, {0.1f, 7, -3, 0}, {-4, 0.25f, 9, 0}, {0, 0, 0, 0}})},
      {"keys that start late and end early", Vectors(Interpolation::Linear, {0.3f, 0.6f, 0.7f},
                                                     {{1, 1, 1, 0}, {2, 3, 4, 0}, {0, 5, 1, 0}})},
      {"two keys at one time", Vectors(Interpolation::Linear, {0.0f, 0.5f, 0.5f, 1.0f},
                                       {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
      {"a single key", Vectors(Interpolation::Linear, {0.3f}, {{3, 2, 1, 0}})},
      {"no keys", Vectors(Interpolation::Linear, {}, {})},
      {"cubic keys",
       Vectors(
           Interpolation::CubicSpline, {0.0f, 1.0f},
           {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {10, -4, 2, 0}, {0, 0, 0, 0}})},
      {"steps", Vectors(Interpolation::Step, {0.0f, 0.5f, 1.0f},
                        {{0, 0, 0, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VectorTrack track;
    int differing = 0;
    for (const float time : Times(1.0f)) {
      const glm::vec3 expected = SampleVector(c.channel, time);
      const glm::vec3 got = track.Sample(c.channel, time);
      if (!SameBits(got, expected)) {
        ADD_FAILURE() << "at " << time << ": (" << got.x << ", " << got.y << ", " << got.z
                      << ") instead of (" << expected.x << ", " << expected.y << ", " << expected.z
                      << ")";
        if (++differing == 3) {
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bonk::test
