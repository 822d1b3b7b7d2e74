// The skinned body of one character design: every piece follows one joint of the rig.
#pragma once

#include "CharacterDesign.h"
#include "MeshData.h"
#include "Rig.h"

namespace bonk::assetgen {

MeshData CharacterMesh(const CharacterDesign& design, const Rig& rig);

}  // namespace bonk::assetgen
