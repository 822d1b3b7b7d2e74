// A component with one field of every kind the field lists offer, for the debug view's tests.
#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Curve.h"

namespace bonk::test {

// The values run from 0 without gaps, so each can serve as an index into the names below.
enum class Mood { Calm, Angry, Sleepy };

// The argument only picks the overload for this type; its value is not read. The array is static,
// so the returned span stays valid after the call. The order must match the enum: Angry is 1 and
// so is its name.
inline std::span<const std::string_view> EnumNames(Mood) {
  static constexpr std::array<std::string_view, 3> kNames{"Calm", "Angry", "Sleepy"};
  return kNames;
}

struct Wave {
  int count = 1;
  float delay = 0.5f;
  void Fields(FieldVisitor& visitor) {
    visitor.Field("count", count);
    visitor.Field("delay", delay);
  }
};

class Gadget final : public Component {
 public:
  bool armed = false;
  int charges = 3;
  float speed = 1.5f;
  std::string label = "gadget";
  glm::vec2 size{1.0f, 2.0f};
  glm::vec3 offset{0.0f, 1.0f, 0.0f};
  glm::vec4 tint{1.0f, 0.0f, 0.0f, 1.0f};
  // glm takes w first, so this is no rotation.
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Mood mood = Mood::Calm;
  Ref<Transform> target;
  AssetPath model{"models/box.glb"};
  Curve ease = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // A Wave cannot be made from a number, so 2 is a count: the list starts with two default waves.
  std::vector<Wave> waves{2};

  // A visitor reaches only what is named here, so a field added above needs its line here too.
  void Fields(FieldVisitor& visitor) override {
    visitor.Field("armed", armed);
    visitor.Field("charges", charges);
    visitor.Field("speed", speed);
    visitor.Field("label", label);
    visitor.Field("size", size);
    visitor.Field("offset", offset);
    visitor.Field("tint", tint);
    visitor.Field("turn", turn);
    visitor.Field("mood", mood);
    visitor.Field("target", target);
    visitor.Field("model", model);
    visitor.Field("ease", ease);
    visitor.Field("waves", waves);
  }
};

}  // namespace bonk::test
