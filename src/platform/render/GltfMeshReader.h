// Turns one glTF mesh (all of its triangle primitives) into an engine mesh with one sub-mesh
// and one material per primitive, mirrored into engine coordinates.
#pragma once

#include <string>

#include "platform/render/Model.h"

namespace bonk {

class GltfAccessorReader;
struct GltfDocument;

// textureFolder is the asset folder of the file, for textures it names by relative path.
ModelMesh ReadGltfMesh(const GltfDocument& gltf, const GltfAccessorReader& reader, int meshIndex,
                       const std::string& textureFolder);

}  // namespace bonk
