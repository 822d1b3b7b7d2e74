/*
 * Builds the shared skeleton with parents before children, each offset measured from the parent.
 * Root goes first because ClipBuilder and the glTF writer treat bone 0 as the root.
 */
#include "CharacterRig.h"

#include <string>
#include <utility>

namespace bonk::assetgen {

Rig CharacterRig() {
  Rig rig;
  const int root = rig.Add("Root", -1, {0.0f, 0.0f, 0.0f});
  const int hips = rig.Add("Hips", root, {0.0f, 0.85f, 0.0f});
  const int spine = rig.Add("Spine", hips, {0.0f, 0.2f, 0.0f});
  rig.Add("Head", spine, {0.0f, 0.45f, 0.0f});
  for (const auto& [side, x] : {std::pair{"_L", -1.0f}, std::pair{"_R", 1.0f}}) {
    const std::string s(side);
    // The shoulder rests at y = 0.85 + 0.2 + 0.37 = 1.42.
    const int upperArm = rig.Add("UpperArm" + s, spine, {0.3f * x, 0.37f, 0.0f});
    const int lowerArm = rig.Add("LowerArm" + s, upperArm, {0.0f, -0.3f, 0.0f});
    rig.Add("Hand" + s, lowerArm, {0.0f, -0.26f, 0.0f});
  }
  for (const auto& [side, x] : {std::pair{"_L", -1.0f}, std::pair{"_R", 1.0f}}) {
    const std::string s(side);
    const int upperLeg = rig.Add("UpperLeg" + s, hips, {0.12f * x, -0.03f, 0.0f});
    const int lowerLeg = rig.Add("LowerLeg" + s, upperLeg, {0.0f, -0.37f, 0.0f});
    // The ankle rests at 0.85 - 0.03 - 0.37 - 0.37 = 0.08, just above the floor.
    rig.Add("Foot" + s, lowerLeg, {0.0f, -0.37f, 0.0f});
  }
  return rig;
}

}  // namespace bonk::assetgen
