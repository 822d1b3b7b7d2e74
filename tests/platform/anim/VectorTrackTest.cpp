// The remembered-key vector sampler against the plain one: the same bits at every time, in
// whatever order the times come, for each interpolation and the awkward key layouts.
#include <gtest/gtest.h>

#include <vector>

#include "TrackCases.h"
#include "platform/anim/VectorTrack.h"
#include "platform/render/ClipSampler.h"

namespace bonk::test {
namespace {

// Runs a VectorTrack and the plain SampleVector side by side and demands identical bits from both.
// Vectors builds the channels with the target fixed to translation, and SampleTimes supplies the
// times, so whatever the track keeps from one call meets steady steps, backward runs and long
// jumps on the next. The channel itself never changes within a case.
AnimationChannel Vectors(Interpolation interpolation, std::vector<float> times,
                         std::vector<glm::vec4> values) {
  return Channel(ChannelTarget::Translation, interpolation, std::move(times), std::move(values));
}

TEST(VectorTrackTest, SamplesTheSameBitsAsThePlainSampler) {
  struct Case {
    const char* name;
    AnimationChannel channel;
  };
  // The cubic case has six values for two times, three to a key as in glTF: in-tangent, value,
  // out-tangent. The doubled key at 0.5 makes a span of zero length, where both samplers must
  // still pick the same result.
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
    // One track serves all times of a case; a new one for each time would have nothing remembered
    // to test.
    VectorTrack track;
    int differing = 0;
    for (const float time : SampleTimes(1.0f)) {
      const glm::vec3 expected = SampleVector(c.channel, time);
      const glm::vec3 got = track.Sample(c.channel, time);
      if (!SameBits(got, expected)) {
        ADD_FAILURE() << "at " << time << ": (" << got.x << ", " << got.y << ", " << got.z
                      << ") instead of (" << expected.x << ", " << expected.y << ", " << expected.z
                      << ")";
        // Three mismatches end this case only; the next one still runs.
        if (++differing == 3) {
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bonk::test
