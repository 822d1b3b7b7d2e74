#include "Pickups.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "MeshOps.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {

MeshData Coin() {
  PartBuilder parts;
  parts.Color(Hex(0xFFB300)).Add(Cylinder(0.4f, 0.4f, 0.1f, 10), Place({0, 0, 0}, {90, 0, 0}));
  parts.Color(Hex(0xFFE54C)).Add(Cylinder(0.26f, 0.26f, 0.13f, 10), Place({0, 0, 0}, {90, 0, 0}));
  return parts.Take();
}

MeshData BaseCircle() {
  constexpr int kSides = 16;
  constexpr float kRadius = 0.7f;
  MeshData disc;
  const glm::vec3 below(0.0f, -1.0f, 0.0f);
  for (int i = 0; i < kSides; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSides;
    disc.AddTriangle(glm::vec3(0.0f), {kRadius * std::cos(a0), 0.0f, kRadius * std::sin(a0)},
                     {kRadius * std::cos(a1), 0.0f, kRadius * std::sin(a1)}, below);
  }
  return Painted(std::move(disc), Hex(0x263238));
}

}  // namespace bonk::assetgen
