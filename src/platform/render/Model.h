// A model file's contents: the node tree, meshes, skins, materials and animation clips, in
// engine coordinates. Loaded once by ModelCache and shared by everything spawned from it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bonk {

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  int mesh = -1;
  int skin = -1;
};

struct ModelSkin {
  std::string name;
  // Node indices of the joints, in the order the mesh's joint numbers use.
  std::vector<int> joints;
  // One per joint: takes model-space vertices into the joint's own space at bind time.
  std::vector<glm::mat4> inverseBindMatrices;
  // The node the skeleton hangs from, or -1.
  int skeleton = -1;
};

struct ModelMesh {
  std::shared_ptr<const Mesh> mesh;
  // One per sub-mesh.
  std::vector<Material> materials;
};

struct Model {
  // The file it came from, for messages.
  std::string source;
  std::vector<ModelNode> nodes;
  // Nodes at the top of the model's scene, in order.
  std::vector<int> roots;
  std::vector<ModelMesh> meshes;
  std::vector<ModelSkin> skins;
  std::vector<AnimationClip> clips;

  // Null when the model has no clip of that name.
  const AnimationClip* FindClip(std::string_view name) const;
  // -1 when no node has that name.
  int FindNode(std::string_view name) const;
};

}  // namespace bonk
