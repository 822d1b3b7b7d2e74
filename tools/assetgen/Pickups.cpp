/*
 * Builds the coin and the ground ring from basic shapes and quads.
 */
#include "Pickups.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "MeshOps.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {

MeshData Coin() {
  PartBuilder parts;
  // Cylinders stand along Y; 90 degrees about X lays the axis along Z, so the caps become the
  // coin's two faces.
  parts.Color(Hex(0xFFB300)).Add(Cylinder(0.4f, 0.4f, 0.1f, 10), Place({0, 0, 0}, {90, 0, 0}));
  // 0.13 thick against 0.1, so the inner disc stands out 0.015 on both faces and does not flicker
  // against them.
  parts.Color(Hex(0xFFE54C)).Add(Cylinder(0.26f, 0.26f, 0.13f, 10), Place({0, 0, 0}, {90, 0, 0}));
  return parts.Take();
}

MeshData BaseCircle() {
  constexpr int kSides = 20;
  constexpr float kInner = 0.55f;
  constexpr float kOuter = 0.75f;
  MeshData ring;
  const glm::vec3 below(0.0f, -1.0f, 0.0f);
  for (int i = 0; i < kSides; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSides;
    const auto at = [](float radius, float angle) {
      return glm::vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    };
    // The point below makes the quads face up.
    ring.AddQuad(at(kOuter, a0), at(kOuter, a1), at(kInner, a1), at(kInner, a0), below);
  }
  // White, so that each character's material gives its circle a colour.
  return ring;
}

}  // namespace bonk::assetgen
