// Reads a glTF 2.0 file (.glb or .gltf) into a Model in engine coordinates. Throws
// ModelError naming the file and the part that is wrong.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/render/Model.h"

namespace bonk {

// asset is the path the file was asked for by; textures it names resolve next to it.
Model ReadGltfModel(const std::filesystem::path& file, const AssetPath& asset);
// A model from the bytes of a .glb (binary) or .gltf file that has no folder of its own;
// source names it in messages.
Model ReadGltfModel(std::vector<unsigned char> bytes, bool binary, const std::string& source);

}  // namespace bonk
