// The extras that make a character look special: capes and wings on the back, shoulder pads,
// belts, collars, beards and glowing bands at the wrists, ankles and waist.
#include "CharacterParts.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {
namespace {

// Three two-sided strips hang from a bar across the shoulders, all following the spine joint.
void Cape(PartBuilder& parts, const CharacterJoints& joints, const glm::vec4& color) {
  parts.Joint(joints.spine).Color(color);
  MeshData cape;
  constexpr int kColumns = 3;
  for (int c = 0; c < kColumns; ++c) {
    // u runs from -1 to 1 across the back; the first strip covers -1 to -1/3. Neighbouring strips
    // compute the same edge, so no gap opens.
    const float u0 = -1.0f + 2.0f * static_cast<float>(c) / kColumns;
    const float u1 = -1.0f + 2.0f * static_cast<float>(c + 1) / kColumns;
    // Wider and further back at the hem; the middle hangs a little lower.
    const glm::vec3 top0(0.26f * u0, 1.46f, -0.29f);
    const glm::vec3 top1(0.26f * u1, 1.46f, -0.29f);
    // The sag is 0 at the outer edges and grows inwards: at u = 1/3 the hem is at 0.42 - 0.04 *
    // 8/9, about 0.384.
    const glm::vec3 hem1(0.4f * u1, 0.42f - 0.04f * (1.0f - u1 * u1), -0.46f);
    const glm::vec3 hem0(0.4f * u0, 0.42f - 0.04f * (1.0f - u0 * u0), -0.46f);
    cape.AddTwoSidedQuad(top0, top1, hem1, hem0);
  }
  parts.Add(std::move(cape));
  // Uses the joint and colour still set from above. The bar spans z from -0.29 to -0.19, so the
  // cape's top edge lies on its back face.
  parts.Add(Box({0.56f, 0.06f, 0.1f}), Place({0, 1.47f, -0.24f}));
}

void Wings(PartBuilder& parts, const CharacterJoints& joints, const glm::vec4& color) {
  parts.Joint(joints.spine).Color(color);
  // The sign of x mirrors the points. No winding needs care, since the sheets are built facing
  // both ways.
  for (const float x : {-1.0f, 1.0f}) {
    MeshData wing;
    const glm::vec3 rootTop(0.08f * x, 1.42f, -0.26f);
    const glm::vec3 rootBottom(0.08f * x, 1.1f, -0.26f);
    const glm::vec3 tip(0.72f * x, 1.78f, -0.46f);
    const glm::vec3 middle(0.6f * x, 1.32f, -0.44f);
    const glm::vec3 low(0.38f * x, 0.95f, -0.38f);
    wing.AddTwoSidedQuad(rootTop, tip, middle, rootBottom);
    // The fourth corner is just 0.01 under the root, which makes this panel nearly a triangle.
    wing.AddTwoSidedQuad(rootBottom, middle, low, rootBottom + glm::vec3(0, -0.01f, 0));
    parts.Add(std::move(wing));
  }
}

void ShoulderPads(PartBuilder& parts, const CharacterJoints& joints, const glm::vec4& color) {
  for (int side = 0; side < 2; ++side) {
    // Index 0 is the -X side. Bands uses the same order, so the joint arrays must keep it too.
    const float x = side == 0 ? -kShoulderX : kShoulderX;
    parts.Joint(joints.upperArm[static_cast<std::size_t>(side)])
        .Color(color)
        .Add(Sphere(0.13f, 8, 4), Place({x, kShoulderY + 0.03f, 0}, {}, {1, 0.6f, 1}));
  }
}

void Bands(PartBuilder& parts, const CharacterJoints& joints, const glm::vec4& color) {
  // Each channel moves 35% of the way to 1: 0.2 becomes 0.48.
  const glm::vec4 glow = Lighter(color, 0.35f);
  for (int side = 0; side < 2; ++side) {
    const auto s = static_cast<std::size_t>(side);
    const float x = side == 0 ? -1.0f : 1.0f;
    parts.Joint(joints.lowerArm[s])
        .Color(glow)
        .Add(Cylinder(0.075f, 0.075f, 0.04f, 6), Place({kShoulderX * x, 0.92f, 0}));
    parts.Joint(joints.lowerLeg[s])
        .Color(glow)
        .Add(Cylinder(0.095f, 0.095f, 0.04f, 6), Place({0.12f * x, 0.16f, 0}));
  }
  // The waist band is a single piece on the spine, so it stays outside the loop over the sides.
  parts.Joint(joints.spine).Color(glow).Add(Box({0.5f, 0.035f, 0.34f}), Place({0, 1.33f, 0}));
}

void Belt(PartBuilder& parts, const CharacterJoints& joints, const glm::vec4& buckle) {
  parts.Joint(joints.hips)
      .Color(Hex(0x3B2414))
      .Add(Box({0.45f, 0.07f, 0.3f}), Place({0, 0.95f, 0}));
  // Still on the hips joint. The belt's front is at z = 0.15 and the buckle spans 0.14 to 0.17, so
  // it is sunk in slightly and stands out by 0.02.
  parts.Color(buckle).Add(Box({0.1f, 0.08f, 0.03f}), Place({0, 0.95f, 0.155f}));
}

void Collar(PartBuilder& parts, const CharacterJoints& joints, const glm::vec4& color) {
  parts.Joint(joints.spine).Color(color).Add(Ring(0.17f, 0.07f, 0.05f, 8), Place({0, 1.47f, 0}));
}

void Beard(PartBuilder& parts, const CharacterJoints& joints, const glm::vec4& color) {
  parts.Joint(joints.head).Color(color).Add(Box({0.34f, 0.2f, 0.12f}), Place({0, 1.6f, 0.17f}));
  // The lower box reaches y = 1.52 and the upper one starts at 1.5, so the two overlap and leave
  // no gap.
  parts.Add(Box({0.2f, 0.1f, 0.1f}), Place({0, 1.47f, 0.2f}));
}

}  // namespace

// Each helper sets its own joint and colour, so the extras can be switched on in any combination
// without affecting one another. The builder keeps the last helper's settings afterwards, so a
// caller that adds more parts should set both again.
void AddRegalia(PartBuilder& parts, const CharacterDesign& design, const CharacterJoints& joints) {
  if (design.cape) {
    Cape(parts, joints, design.capeColor);
  }
  if (design.wings) {
    Wings(parts, joints, Hex(0xFFFFFF));
  }
  if (design.shoulderPads) {
    ShoulderPads(parts, joints, design.hat);
  }
  if (design.bands) {
    Bands(parts, joints, design.accent);
  }
  if (design.belt) {
    Belt(parts, joints, design.accent);
  }
  if (design.collar) {
    Collar(parts, joints, design.hat);
  }
  if (design.beard) {
    Beard(parts, joints, design.accent);
  }
}

}  // namespace bonk::assetgen
