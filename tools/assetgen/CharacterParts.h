// Shared by the pieces of a character: the rig's joints by role and where the head is.
#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "CharacterDesign.h"
#include "MeshOps.h"
#include "Rig.h"

namespace bonk::assetgen {

struct CharacterJoints {
  explicit CharacterJoints(const Rig& rig);

  int hips;
  int spine;
  int head;
  // Index 0 is the left side (-X), 1 the right (+X).
  std::array<int, 2> upperArm;
  std::array<int, 2> lowerArm;
  std::array<int, 2> hand;
  std::array<int, 2> upperLeg;
  std::array<int, 2> lowerLeg;
  std::array<int, 2> foot;
};

inline constexpr float kHeadCentreY = 1.72f;
inline constexpr float kShoulderY = 1.44f;
inline constexpr float kShoulderX = 0.3f;

// Top of the head for each head shape: where hats sit.
float HeadTop(HeadShape shape);

void AddHeadwear(PartBuilder& parts, const CharacterDesign& design, const CharacterJoints& joints);
// Capes, wings, pads, belts, collars, beards and glowing bands.
void AddRegalia(PartBuilder& parts, const CharacterDesign& design, const CharacterJoints& joints);

}  // namespace bonk::assetgen
