// The four clips every character plays: walk and dance loop; smash brings the hammer down
// and liftHammer takes it back up. The hammer sits in Hand_R pointing along the hand's +Z.
#pragma once

#include <vector>

#include "Clip.h"
#include "Rig.h"

namespace bonk::assetgen {

std::vector<Clip> CharacterClips(const Rig& rig);

}  // namespace bonk::assetgen
