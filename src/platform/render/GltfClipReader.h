// Turns one glTF animation into a clip of named node channels in engine coordinates. A clip
// loops when its extras say {"loop": true}; glTF itself has no such flag.
#pragma once

#include "platform/render/AnimationClip.h"

namespace bonk {

class GltfAccessorReader;
struct GltfDocument;

AnimationClip ReadGltfClip(const GltfDocument& gltf, const GltfAccessorReader& reader,
                           int animationIndex, const std::vector<std::string>& nodeNames);

}  // namespace bonk
