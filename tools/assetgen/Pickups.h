// Small models beside the characters: the coin that broken scenery drops and the circle
// under a character.
#pragma once

#include "MeshData.h"

namespace bonk::assetgen {

// Standing on its rim, faces towards +Z and -Z, centred on the origin.
MeshData Coin();
// A flat white ring on y = 0, seen from above.
MeshData BaseCircle();

}  // namespace bonk::assetgen
