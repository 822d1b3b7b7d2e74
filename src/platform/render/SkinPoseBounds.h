// The box a skinned mesh can fill as its skeleton moves through the poses of a model file:
// the rest pose and every clip, sampled often enough to catch the far reach of each swing.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/Model.h"

namespace bonk {

// What a joint holds of the mesh, as a box in the joint's own space; nothing for a joint no
// vertex follows.
using JointBoxes = std::vector<std::optional<Bounds>>;

// The box in the space of node rootNode that holds every joint box of skin, carried by its
// joint, in the file's rest pose and in each clip's poses; nothing when no joint holds any
// of the mesh or rootNode is not a node of the file.
std::optional<Bounds> PosedSkinBounds(const Model& file, const ModelSkin& skin, int rootNode,
                                      const JointBoxes& joints);

// Each joint's share of a skinned mesh, from the matrices that take it into the joints' spaces.
JointBoxes BoxJoints(const Mesh& mesh, const std::vector<glm::mat4>& inverseBindMatrices);

// The box for mesh meshIndex of a loaded file bent by skin skinIndex, worked out once for all
// the characters spawned from it (sampling every clip costs about as much as a frame of a
// small level); nothing as above, or when the file has no such mesh or skin.
std::optional<Bounds> SharedPosedSkinBounds(const std::shared_ptr<const Model>& file, int meshIndex,
                                            int skinIndex, int rootNode);

}  // namespace bonk
