// The breakable scenery: crates, barrels, fences, rocks, hay bales, toy blocks, snowmen and
// cacti. Each kind is a few convex pieces, written one file per piece, so that a piece's
// collider can be the hull of its own mesh and the piece can fly off on its own when the
// object breaks. A piece's mesh is centred on the piece; the kind places it at `offset` from
// the object's origin, which sits on the ground.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "MeshData.h"

namespace bonk::assetgen {

struct SceneryPiece {
  // "crate_0": the file name and the piece's name in the scene.
  std::string name;
  glm::vec3 offset{0.0f};
  MeshData mesh;
};

struct SceneryKind {
  std::string name;
  std::vector<SceneryPiece> pieces;
};

std::vector<SceneryKind> SceneryKinds();

}  // namespace bonk::assetgen
