// Scalar helpers the game uses for progress values, timers and angles in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace bonk {

inline float Clamp(float value, float min, float max) {
  if (value < min) {
    return min;
  }
  if (value > max) {
    return max;
  }
  return value;
}

inline int Clamp(int value, int min, int max) {
  if (value < min) {
    return min;
  }
  if (value > max) {
    return max;
  }
  return value;
}

inline float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

inline float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

// Where value lies between a and b, clamped to [0, 1]; 0 when a and b coincide.
inline float InverseLerp(float a, float b, float value) {
  if (a == b) {
    return 0.0f;
  }
  return Clamp01((value - a) / (b - a));
}

// Equal up to a relative tolerance, with a small absolute floor so values near zero compare.
inline bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  const float tolerance = std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

// Steps current towards target by at most maxDelta, never past it; a negative step moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) {
    return target;
  }
  const float direction = target > current ? 1.0f : -1.0f;
  return current + direction * maxDelta;
}

// Wraps t into [0, length); length must be positive.
inline float Repeat(float t, float length) {
  const float wrapped = t - std::floor(t / length) * length;
  // Rounding can land exactly on length for tiny negative t.
  return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

// Runs t back and forth between 0 and length.
inline float PingPong(float t, float length) {
  const float wrapped = Repeat(t, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

// Eases from `from` to `to` with zero slope at both ends; t is clamped to [0, 1].
inline float SmoothStep(float from, float to, float t) {
  const float s = Clamp01(t);
  const float eased = s * s * (3.0f - 2.0f * s);
  return LerpUnclamped(from, to, eased);
}

// Shortest signed difference from current to target, in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  const float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

}  // namespace bonk
