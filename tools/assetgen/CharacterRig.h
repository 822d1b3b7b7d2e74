// The one skeleton every character shares: Root, Hips, Spine, Head, arms ending in Hand_L
// and Hand_R, legs ending in Foot_L and Foot_R; feet on y = 0, facing +Z. Clips made for it
// play on every character.
#pragma once

#include "Rig.h"

namespace bonk::assetgen {

Rig CharacterRig();

}  // namespace bonk::assetgen
