// Writes one model as a binary glTF 2.0 file: the mesh, and for a character the rig as
// nodes, its skin and the clips (with {"loop": true} in the extras of looping ones).
// Everything is mirrored from engine coordinates into glTF's right-handed ones.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Clip.h"
#include "MeshData.h"
#include "Rig.h"

namespace bonk::assetgen {

struct ModelFile {
  // Name of the mesh node ("Body", "Hammer").
  std::string meshName;
  MeshData mesh;
  // Set for a skinned character; its bones become the nodes ahead of the mesh node.
  const Rig* rig = nullptr;
  std::vector<Clip> clips;
};

// Throws std::runtime_error when the file cannot be written.
void WriteGlb(const ModelFile& model, const std::filesystem::path& file);

}  // namespace bonk::assetgen
