/*
 * Assembles one character from simple solids, all collected by a single PartBuilder. Joint and
 * Color stay in force for the Add calls that follow, so each group sets them before it adds
 * shapes. Positions are in model space, not relative to a bone, and must agree with the rest pose
 * from CharacterRig: moving a joint there means moving the pieces here. The design picks shapes,
 * radii and colours, while the heights of the limbs stay fixed.
 */
#include "CharacterMesh.h"

#include "CharacterParts.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {
namespace {

// Radii in model units. The torso pair shapes the tapered cylinder of the Regular and Slim bodies;
// arm and leg thicken or thin the limbs.
struct Build {
  float torsoBottom;
  float torsoTop;
  float arm;
  float leg;
};

// Regular leaves the switch and takes the final return, which also covers a value outside the
// enum.
Build BuildOf(BodyShape shape) {
  switch (shape) {
    case BodyShape::Slim:
      return {0.16f, 0.2f, 0.065f, 0.085f};
    case BodyShape::Stocky:
      return {0.25f, 0.28f, 0.09f, 0.11f};
    case BodyShape::Round:
      return {0.28f, 0.24f, 0.075f, 0.1f};
    case BodyShape::Regular:
      break;
  }
  return {0.2f, 0.24f, 0.075f, 0.095f};
}

void AddTorso(PartBuilder& parts, const CharacterDesign& design, const CharacterJoints& joints) {
  const Build build = BuildOf(design.body);
  parts.Joint(joints.hips).Color(design.pants).Add(Box({0.42f, 0.2f, 0.27f}), Place({0, 0.88f, 0}));
  parts.Joint(joints.spine).Color(design.shirt);
  switch (design.body) {
    case BodyShape::Stocky:
      parts.Add(Box({0.56f, 0.52f, 0.34f}), Place({0, 1.2f, 0}));
      break;
    case BodyShape::Round:
      parts.Add(Sphere(0.3f, 8, 6), Place({0, 1.19f, 0.02f}, {}, {1.0f, 0.95f, 0.85f}));
      break;
    case BodyShape::Regular:
    case BodyShape::Slim:
      parts.Add(Cylinder(build.torsoBottom, build.torsoTop, 0.52f, 8), Place({0, 1.21f, 0}));
      break;
  }
  // The neck follows the head joint, not the spine, so it turns with the head. It spans y 1.44 to
  // 1.56, which sinks its ends into torso and head.
  parts.Joint(joints.head)
      .Color(design.skin)
      .Add(Cylinder(0.08f, 0.08f, 0.12f, 6), Place({0, 1.5f, 0}));
}

void AddHead(PartBuilder& parts, const CharacterDesign& design, const CharacterJoints& joints) {
  parts.Joint(joints.head).Color(design.skin);
  switch (design.head) {
    case HeadShape::Square:
      parts.Add(Box({0.44f, 0.42f, 0.42f}), Place({0, kHeadCentreY, 0}));
      break;
    case HeadShape::Tall:
      parts.Add(Sphere(0.23f, 10, 7), Place({0, kHeadCentreY + 0.03f, 0}, {}, {1.0f, 1.2f, 1.0f}));
      break;
    case HeadShape::Round:
      parts.Add(Sphere(0.24f, 10, 7), Place({0, kHeadCentreY, 0}));
      break;
  }
  // Depth of the face's surface. The square head is 0.21 deep at the front, so 0.215 is just
  // outside it. The round head has curved back to about 0.221 where the eyes are, hence 0.222.
  const float face = design.head == HeadShape::Square ? 0.215f : 0.222f;
  parts.Color(Hex(0x1B1B1B));
  parts.Add(Box({0.06f, 0.08f, 0.03f}), Place({0.085f, kHeadCentreY + 0.04f, face}));
  parts.AddMirrored(Box({0.06f, 0.08f, 0.03f}), Place({0.085f, kHeadCentreY + 0.04f, face}));
  parts.Color(design.skin * 0.85f)
      .Add(Box({0.06f, 0.07f, 0.06f}), Place({0, kHeadCentreY - 0.01f, face + 0.01f}));
  parts.Color(Hex(0x8A3B2E))
      .Add(Box({0.1f, 0.025f, 0.03f}), Place({0, kHeadCentreY - 0.08f, face - 0.01f}));
}

void AddLimbs(PartBuilder& parts, const CharacterDesign& design, const CharacterJoints& joints) {
  const Build build = BuildOf(design.body);
  for (int side = 0; side < 2; ++side) {
    const auto s = static_cast<std::size_t>(side);
    // Side 0 is left, at negative x, matching the index order in CharacterJoints.
    const float x = side == 0 ? -1.0f : 1.0f;
    parts.Joint(joints.upperArm[s])
        .Color(design.shirt)
        .Add(Cylinder(build.arm, build.arm * 0.9f, 0.32f, 6), Place({kShoulderX * x, 1.28f, 0}));
    parts.Joint(joints.lowerArm[s])
        .Color(design.skin)
        .Add(Cylinder(build.arm * 0.85f, build.arm * 0.8f, 0.26f, 6),
             Place({kShoulderX * x, 1.0f, 0}));
    parts.Joint(joints.hand[s])
        .Color(design.skin)
        .Add(Sphere(0.08f, 6, 4), Place({kShoulderX * x, 0.81f, 0}));
    // The same 0.12 as the UpperLeg offset in CharacterRig, so the leg swings about its own axis.
    const float hip = 0.12f * x;
    parts.Joint(joints.upperLeg[s])
        .Color(design.pants)
        .Add(Cylinder(build.leg * 0.9f, build.leg, 0.4f, 6), Place({hip, 0.64f, 0}));
    // The shin's upper radius equals the thigh's lower one, 0.9 of leg, and the two overlap by
    // 0.03 in height, so the knee shows no step or gap.
    parts.Joint(joints.lowerLeg[s])
        .Color(design.pants)
        .Add(Cylinder(build.leg * 0.8f, build.leg * 0.9f, 0.38f, 6), Place({hip, 0.28f, 0}));
    parts.Joint(joints.foot[s])
        .Color(design.shoes)
        .Add(Box({0.15f, 0.1f, 0.26f}), Place({hip, 0.05f, 0.04f}));
  }
}

}  // namespace

// The joints are indices into this rig, so the mesh has to be written out together with the same
// rig.
MeshData CharacterMesh(const CharacterDesign& design, const Rig& rig) {
  const CharacterJoints joints(rig);
  PartBuilder parts;
  AddTorso(parts, design, joints);
  AddHead(parts, design, joints);
  AddLimbs(parts, design, joints);
  AddHeadwear(parts, design, joints);
  AddRegalia(parts, design, joints);
  return parts.Take();
}

}  // namespace bonk::assetgen
