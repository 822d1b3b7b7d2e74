// The three looks of the arena floor (a meadow, a desert and a snowfield): the same round
// floor and edge wall, told apart by colours, tile patterns and what grows on the wall.
#pragma once

#include <string>
#include <vector>

#include "MeshData.h"

namespace bonk::assetgen {

struct FloorModel {
  std::string name;
  MeshData mesh;
};

// floor_meadow, floor_desert, floor_snow.
std::vector<FloorModel> Floors();

}  // namespace bonk::assetgen
