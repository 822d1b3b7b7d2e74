/*
 * Defines the character's four animations as tables of keys, a time with a hip position or with
 * bone angles in degrees. Each builder function passes the rig to a ClipBuilder, adds tracks for
 * bones by name and returns the built clip; CharacterClips gathers the results. The clips share
 * the Hips helper for body height and otherwise depend on the rig alone. Walk and dance end on the
 * pose they start from, so they can repeat without a jump. Smash and liftHammer join up: each
 * starts in the pose where the other ends.
 */
#include "CharacterClips.h"

#include "ClipBuilder.h"

namespace bonk::assetgen {
namespace {

// Angles about X: negative swings a hanging limb forward, positive back. About Z: negative
// lifts the left arm out to the side, positive the right.
constexpr float kHipsHeight = 0.85f;

// A positive drop lowers the body and a negative one raises it: Hips(0.06f) is at y = 0.79,
// Hips(-0.04f) at 0.89.
glm::vec3 Hips(float drop) {
  return {0.0f, kHipsHeight - drop, 0.0f};
}

Clip Walk(const Rig& rig) {
  // The legs run half a cycle apart: at 0 the left thigh is forward at -30 and the right back at
  // 30, and at 0.4 they have changed places. A knee bends to 45 while its leg swings forward, the
  // right at 0.2 and the left at 0.6, and the hips are highest at those same times. The left arm
  // swings against the left leg, while the right arm stays raised in front and moves by just 6
  // degrees. When changing a track, keep its keys at 0 and 0.8 equal.
  return ClipBuilder(rig, "walk", 0.8f, true)
      .Move("Hips", {{0.0f, Hips(0)},
                     {0.2f, Hips(-0.04f)},
                     {0.4f, Hips(0)},
                     {0.6f, Hips(-0.04f)},
                     {0.8f, Hips(0)}})
      .Turn("Spine", {{0.0f, {4, 6, 0}}, {0.4f, {4, -6, 0}}, {0.8f, {4, 6, 0}}})
      .Turn("UpperLeg_L", {{0.0f, {-30, 0, 0}}, {0.4f, {30, 0, 0}}, {0.8f, {-30, 0, 0}}})
      .Turn("UpperLeg_R", {{0.0f, {30, 0, 0}}, {0.4f, {-30, 0, 0}}, {0.8f, {30, 0, 0}}})
      .Turn("LowerLeg_L",
            {{0.0f, {5, 0, 0}}, {0.4f, {5, 0, 0}}, {0.6f, {45, 0, 0}}, {0.8f, {5, 0, 0}}})
      .Turn("LowerLeg_R",
            {{0.0f, {5, 0, 0}}, {0.2f, {45, 0, 0}}, {0.4f, {5, 0, 0}}, {0.8f, {5, 0, 0}}})
      .Turn("UpperArm_L", {{0.0f, {25, 0, -8}}, {0.4f, {-25, 0, -8}}, {0.8f, {25, 0, -8}}})
      .Turn("LowerArm_L", {{0.0f, {-15, 0, 0}}})
      .Turn("UpperArm_R", {{0.0f, {-70, 0, 5}}, {0.4f, {-76, 0, 5}}, {0.8f, {-70, 0, 5}}})
      .Turn("LowerArm_R", {{0.0f, {-10, 0, 0}}})
      .Turn("Hand_R", {{0.0f, {10, 0, 0}}})
      .Build();
}

// Wind up over the shoulder, then the fast swing down; the last key is the impact.
Clip Smash(const Rig& rig) {
  // The upper arm goes back to -190 by 0.15, then covers 130 degrees in the next 0.25 and the last
  // 15 in 0.1, while the hand turns on from 60 to 80. The hips rise slightly in the wind-up and
  // sink 0.06 by the end. The keys at 0.5 are repeated as the first keys of liftHammer, so a
  // change to one needs the same change in the other.
  return ClipBuilder(rig, "smash", 0.5f, false)
      .Move("Hips",
            {{0.0f, Hips(0)}, {0.15f, Hips(-0.02f)}, {0.4f, Hips(0.05f)}, {0.5f, Hips(0.06f)}})
      .Turn("Spine",
            {{0.0f, {0, 0, 0}}, {0.15f, {-12, 0, 0}}, {0.4f, {20, 0, 0}}, {0.5f, {25, 0, 0}}})
      .Turn("Head", {{0.0f, {0, 0, 0}}, {0.15f, {-10, 0, 0}}, {0.5f, {10, 0, 0}}})
      .Turn("UpperArm_R",
            {{0.0f, {-100, 0, 5}}, {0.15f, {-190, 0, 5}}, {0.4f, {-60, 0, 5}}, {0.5f, {-45, 0, 5}}})
      .Turn("LowerArm_R",
            {{0.0f, {-10, 0, 0}}, {0.15f, {-30, 0, 0}}, {0.4f, {-5, 0, 0}}, {0.5f, {0, 0, 0}}})
      .Turn("Hand_R",
            {{0.0f, {0, 0, 0}}, {0.15f, {-10, 0, 0}}, {0.4f, {60, 0, 0}}, {0.5f, {80, 0, 0}}})
      .Turn("UpperArm_L", {{0.0f, {0, 0, -10}}, {0.15f, {-30, 0, -20}}, {0.5f, {15, 0, -15}}})
      .Turn("UpperLeg_L", {{0.0f, {0, 0, 0}}, {0.5f, {-20, 0, 0}}})
      .Turn("LowerLeg_L", {{0.0f, {0, 0, 0}}, {0.5f, {20, 0, 0}}})
      .Turn("UpperLeg_R", {{0.0f, {0, 0, 0}}, {0.5f, {15, 0, 0}}})
      .Turn("LowerLeg_R", {{0.0f, {0, 0, 0}}, {0.5f, {10, 0, 0}}})
      .Build();
}

// From the impact back to carrying the hammer upright.
Clip LiftHammer(const Rig& rig) {
  // The keys at 0.4 match the first keys of smash in every track, so another blow can follow
  // without a jump. The right arm, the hand, the spine and the hips have a middle key at 0.2 to
  // shape the way back; the other bones go straight from the first pose to the last.
  return ClipBuilder(rig, "liftHammer", 0.4f, false)
      .Move("Hips", {{0.0f, Hips(0.06f)}, {0.2f, Hips(0.02f)}, {0.4f, Hips(0)}})
      .Turn("Spine", {{0.0f, {25, 0, 0}}, {0.2f, {10, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Turn("Head", {{0.0f, {10, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Turn("UpperArm_R", {{0.0f, {-45, 0, 5}}, {0.2f, {-80, 0, 5}}, {0.4f, {-100, 0, 5}}})
      .Turn("LowerArm_R", {{0.0f, {0, 0, 0}}, {0.4f, {-10, 0, 0}}})
      .Turn("Hand_R", {{0.0f, {80, 0, 0}}, {0.2f, {30, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Turn("UpperArm_L", {{0.0f, {15, 0, -15}}, {0.4f, {0, 0, -10}}})
      .Turn("UpperLeg_L", {{0.0f, {-20, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Turn("LowerLeg_L", {{0.0f, {20, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Turn("UpperLeg_R", {{0.0f, {15, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Turn("LowerLeg_R", {{0.0f, {10, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Build();
}

// Arms up in turn, a bounce on bent knees and a sway of the hips.
Clip Dance(const Rig& rig) {
  // Two rhythms overlap. The bounce repeats every 0.6: at 0.3 and 0.9 the hips are 0.07 lower
  // while both thighs go to -30 and both knees to 45, so the drop and the bend must keep the same
  // times. The sway takes the full 1.2, with the head tilting against the spine, 12 degrees to its
  // 10. The upper arms have opposite signs because they lift to opposite sides; the left is at its
  // highest, 150, when the right is at 110, and they trade places every 0.3.
  return ClipBuilder(rig, "dance", 1.2f, true)
      .Move("Hips", {{0.0f, Hips(0)},
                     {0.3f, Hips(0.07f)},
                     {0.6f, Hips(0)},
                     {0.9f, Hips(0.07f)},
                     {1.2f, Hips(0)}})
      .Turn("Hips", {{0.0f, {0, 20, 0}}, {0.6f, {0, -20, 0}}, {1.2f, {0, 20, 0}}})
      .Turn("Spine", {{0.0f, {0, 0, 10}}, {0.6f, {0, 0, -10}}, {1.2f, {0, 0, 10}}})
      .Turn("Head", {{0.0f, {0, 0, -12}}, {0.6f, {0, 0, 12}}, {1.2f, {0, 0, -12}}})
      .Turn("UpperArm_L", {{0.0f, {0, 0, -150}},
                           {0.3f, {0, 0, -110}},
                           {0.6f, {0, 0, -150}},
                           {0.9f, {0, 0, -110}},
                           {1.2f, {0, 0, -150}}})
      .Turn("UpperArm_R", {{0.0f, {0, 0, 110}},
                           {0.3f, {0, 0, 150}},
                           {0.6f, {0, 0, 110}},
                           {0.9f, {0, 0, 150}},
                           {1.2f, {0, 0, 110}}})
      .Turn("LowerArm_L", {{0.0f, {0, 0, -30}}, {0.6f, {0, 0, -50}}, {1.2f, {0, 0, -30}}})
      .Turn("LowerArm_R", {{0.0f, {0, 0, 50}}, {0.6f, {0, 0, 30}}, {1.2f, {0, 0, 50}}})
      .Turn("UpperLeg_L", {{0.0f, {-10, 0, 0}},
                           {0.3f, {-30, 0, 0}},
                           {0.6f, {-10, 0, 0}},
                           {0.9f, {-30, 0, 0}},
                           {1.2f, {-10, 0, 0}}})
      .Turn("UpperLeg_R", {{0.0f, {-10, 0, 0}},
                           {0.3f, {-30, 0, 0}},
                           {0.6f, {-10, 0, 0}},
                           {0.9f, {-30, 0, 0}},
                           {1.2f, {-10, 0, 0}}})
      .Turn("LowerLeg_L", {{0.0f, {15, 0, 0}},
                           {0.3f, {45, 0, 0}},
                           {0.6f, {15, 0, 0}},
                           {0.9f, {45, 0, 0}},
                           {1.2f, {15, 0, 0}}})
      .Turn("LowerLeg_R", {{0.0f, {15, 0, 0}},
                           {0.3f, {45, 0, 0}},
                           {0.6f, {15, 0, 0}},
                           {0.9f, {45, 0, 0}},
                           {1.2f, {15, 0, 0}}})
      .Build();
}

}  // namespace

// The clips come back in the order walk, smash, liftHammer, dance, and none depends on another
// having been built first.
std::vector<Clip> CharacterClips(const Rig& rig) {
  return {Walk(rig), Smash(rig), LiftHammer(rig), Dance(rig)};
}

}  // namespace bonk::assetgen
