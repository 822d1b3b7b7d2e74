// What the remembered-key samplers' tests share: channels from plain lists, a bitwise compare
// and the order of times a player may ask for.
#pragma once

#include <cstring>
#include <vector>

#include "platform/render/ClipSampler.h"

namespace bonk::test {

inline AnimationChannel Channel(ChannelTarget target, Interpolation interpolation,
                                std::vector<float> times, std::vector<glm::vec4> values) {
  AnimationChannel channel;
  channel.target = target;
  channel.interpolation = interpolation;
  channel.times = std::move(times);
  channel.values = std::move(values);
  return channel;
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Frames running on through two loops, then back, jumps, exact key times and beyond the ends.
inline std::vector<float> SampleTimes(float length) {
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

}  // namespace bonk::test
