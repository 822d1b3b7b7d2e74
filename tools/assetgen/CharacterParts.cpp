/*
 * Looks up the rig's bones by name once, left before right, and gives the height where hats sit.
 */
#include "CharacterParts.h"

namespace bonk::assetgen {

CharacterJoints::CharacterJoints(const Rig& rig)
    : hips(rig.Find("Hips")),
      spine(rig.Find("Spine")),
      head(rig.Find("Head")),
      upperArm{rig.Find("UpperArm_L"), rig.Find("UpperArm_R")},
      lowerArm{rig.Find("LowerArm_L"), rig.Find("LowerArm_R")},
      hand{rig.Find("Hand_L"), rig.Find("Hand_R")},
      upperLeg{rig.Find("UpperLeg_L"), rig.Find("UpperLeg_R")},
      lowerLeg{rig.Find("LowerLeg_L"), rig.Find("LowerLeg_R")},
      foot{rig.Find("Foot_L"), rig.Find("Foot_R")} {}

float HeadTop(HeadShape shape) {
  switch (shape) {
    case HeadShape::Square:
      return kHeadCentreY + 0.21f;
    case HeadShape::Tall:
      // Repeats AddHead's tall sphere: 1.72 + 0.03 + 0.23 * 1.2 = 2.026. Change both together.
      return kHeadCentreY + 0.03f + 0.23f * 1.2f;
    case HeadShape::Round:
      break;
  }
  return kHeadCentreY + 0.24f;
}

}  // namespace bonk::assetgen
