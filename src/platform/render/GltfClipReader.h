// Turns one glTF animation into a clip of named node channels in engine coordinates. A clip
// loops when its extras say {"loop": true}; glTF itself has no such flag.
#pragma once

#include "platform/render/AnimationClip.h"

namespace tinygltf {
class Model;
}

namespace bonk {

class GltfAccessorReader;

AnimationClip ReadGltfClip(const tinygltf::Model& gltf, const GltfAccessorReader& reader,
                           int animationIndex, const std::vector<std::string>& nodeNames);

}  // namespace bonk
