// How AddForce and AddTorque treat their amount.
#pragma once

#include <span>
#include <string_view>

namespace bonk {

enum class ForceMode {
  Force,           // mass-scaled, spread over the coming step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // mass-scaled, at once
  VelocityChange,  // at once, ignoring mass
};

std::span<const std::string_view> EnumNames(ForceMode);

}  // namespace bonk
