// The eighteen hammers, hammer_reg_1..9 then hammer_ep_1..9. Each stands upright: the grip
// is at the origin, the handle runs up +Y and the striking faces look along +Z and -Z, so a
// holder under Hand_R turned (90, 0, 0) carries it the way the clips swing it.
#pragma once

#include <string>
#include <vector>

#include "MeshData.h"

namespace bonk::assetgen {

struct HammerModel {
  std::string name;
  MeshData mesh;
};

std::vector<HammerModel> Hammers();

}  // namespace bonk::assetgen
