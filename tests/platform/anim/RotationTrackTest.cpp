// The remembered-key rotation sampler against the plain one: the same bits at every time, in
// whatever order the times come, for the arcs that take each of slerp's paths.
#include <gtest/gtest.h>

#include <vector>

#include "TrackCases.h"
#include "platform/anim/RotationTrack.h"
#include "platform/math/Rotation.h"
#include "platform/render/ClipSampler.h"

namespace bonk::test {
namespace {

// Runs a RotationTrack and the plain SampleRotation side by side over the same channels and times,
// and reports where their quaternions differ in any bit. The plain sampler is the reference, so no
// expected rotations are written down here. Each channel aims at a different path through the
// blend or at an edge of the key list. The times and the bit comparison come from the shared track
// cases header.
glm::vec4 AsKey(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

AnimationChannel Rotations(Interpolation interpolation, std::vector<float> times,
                           std::vector<glm::vec4> values) {
  return Channel(ChannelTarget::Rotation, interpolation, std::move(times), std::move(values));
}

TEST(RotationTrackTest, SamplesTheSameBitsAsThePlainSampler) {
  struct Case {
    const char* name;
    AnimationChannel channel;
  };
  // The odd inputs matter as much as the ordinary arcs. Two keys at 0.5 leave a span of zero
  // length, which cannot be divided by; a single key leaves no span at all, and an empty channel
  // has nothing to read. The cubic channel stores three values per key (in-tangent, value,
  // out-tangent), so its two times come with six values.
  const Case cases[] = {
      {"a wide swing over several keys",
       Rotations(Interpolation::Linear, {0.0f, 0.2f, 0.45f, 0.8f, 1.0f},
                 {AsKey(Euler(0, 0, 0)), AsKey(Euler(-60, 10, 5)), AsKey(Euler(-20, 80, 0)),
                  AsKey(Euler(30, -40, 90)), AsKey(Euler(0, 0, 0))})},
      {"keys of opposite signs take the short way",
       Rotations(Interpolation::Linear, {0.0f, 0.5f, 1.0f},
                 {AsKey(Euler(0, 170, 0)), AsKey(-Euler(0, -170, 0)), AsKey(Euler(0, 100, 0))})},
      {"nearly equal keys blend straight",
       Rotations(Interpolation::Linear, {0.0f, 0.5f, 1.0f},
                 {AsKey(Euler(10, 0, 0)), AsKey(Euler(10.001f, 0, 0)), AsKey(Euler(10, 0, 0))})},
      {"keys that are not unit length",
       Rotations(Interpolation::Linear, {0.0f, 0.4f, 1.0f},
                 {glm::vec4(0.0f, 0.3f, 0.0f, 2.0f), glm::vec4(1.0f, 1.0f, 0.0f, 0.5f),
                  glm::vec4(0.0f, 0.0f, -3.0f, 1.0f)})},
      {"two keys at one time", Rotations(Interpolation::Linear, {0.0f, 0.5f, 0.5f, 1.0f},
                                         {AsKey(Euler(0, 0, 0)), AsKey(Euler(0, 90, 0)),
                                          AsKey(Euler(90, 0, 0)), AsKey(Euler(0, 0, 45))})},
      {"a single key", Rotations(Interpolation::Linear, {0.3f}, {AsKey(Euler(0, 45, 0))})},
      {"no keys", Rotations(Interpolation::Linear, {}, {})},
      {"cubic keys",
       Rotations(Interpolation::CubicSpline, {0.0f, 1.0f},
                 {glm::vec4(0.0f), AsKey(Euler(0, 0, 0)), glm::vec4(0.1f, 0.0f, 0.0f, 0.0f),
                  glm::vec4(0.0f), AsKey(Euler(0, 90, 0)), glm::vec4(0.0f)})},
      {"steps", Rotations(Interpolation::Step, {0.0f, 0.5f, 1.0f},
                          {AsKey(Euler(0, 0, 0)), AsKey(Euler(0, 90, 0)), AsKey(Euler(90, 0, 0))})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One track serves every time of a case, so whatever it remembers from one sample is in play
    // for the next. A new one per case keeps keys of one channel from reaching another.
    RotationTrack track;
    int differing = 0;
    for (const float time : SampleTimes(1.0f)) {
      const glm::quat expected = SampleRotation(c.channel, time);
      const glm::quat got = track.Sample(c.channel, time);
      if (!SameBits(got, expected)) {
        ADD_FAILURE() << "at " << time << ": (" << got.w << ", " << got.x << ", " << got.y << ", "
                      << got.z << ") instead of (" << expected.w << ", " << expected.x << ", "
                      << expected.y << ", " << expected.z << ")";
        // ADD_FAILURE lets the loop go on, so a broken case would report every time it samples.
        // Three differences are enough to show a pattern, then the next case runs.
        if (++differing == 3) {
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace bonk::test
