// An easing curve: keys of time, value and slopes, read at any progress value.
#pragma once

#include <vector>

namespace bonk {

// One key of a Curve. The tangents are slopes (value per unit of time) on either side of the
// key; an infinite tangent holds the previous value up to the next key (a step).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped ease from (t0, v0) to (t1, v1), flat at both ends.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value from t0 to t1.
  static Curve Constant(float t0, float t1, float value);

  // Cubic Hermite between the two keys around t; the first or last key's value outside them.
  // An empty curve reads 0.
  float Evaluate(float t) const;

  // Inserts a key in time order (after any keys at the same time); returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value);

  // The keys in time order. After writing through the mutable view, call SortKeys().
  const std::vector<Keyframe>& Keys() const { return keys_; }
  std::vector<Keyframe>& Keys() { return keys_; }
  void SortKeys();

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace bonk
