// Model file bytes of any shape, as a .glb when they start like one and as .gltf text
// otherwise. A damaged file must be refused with a ModelError that names it; a file that
// reads must give a model whose indices all point at something. Any other exception, a crash,
// a leak or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "FuzzCheck.h"
#include "platform/render/GltfModelReader.h"
#include "platform/render/ModelError.h"

namespace bonk::fuzz {
namespace {

constexpr const char* kSource = "fuzzed model";

template <class Items>
bool Within(int index, const Items& items) {
  return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

void CheckModel(const Model& model) {
  for (const ModelNode& node : model.nodes) {
    Expect(node.mesh < 0 || Within(node.mesh, model.meshes), "a node's mesh exists", node.name);
    Expect(node.skin < 0 || Within(node.skin, model.skins), "a node's skin exists", node.name);
    Expect(node.parent < 0 || Within(node.parent, model.nodes), "a node's parent exists");
    for (const int child : node.children) {
      Expect(Within(child, model.nodes), "a node's child exists", node.name);
    }
  }
  for (const int root : model.roots) {
    Expect(Within(root, model.nodes), "a root node exists");
  }
  for (const ModelMesh& mesh : model.meshes) {
    Expect(mesh.mesh != nullptr, "every mesh is there");
    Expect(mesh.mesh->Problem().empty(), "a mesh that reads is whole", mesh.mesh->Problem());
    Expect(mesh.materials.size() == mesh.mesh->subMeshes.size(), "one material per sub-mesh");
  }
  for (const ModelSkin& skin : model.skins) {
    Expect(skin.inverseBindMatrices.size() == skin.joints.size(), "one bind matrix per joint");
    for (const int joint : skin.joints) {
      Expect(Within(joint, model.nodes), "a joint node exists");
    }
  }
  for (const AnimationClip& clip : model.clips) {
    for (const AnimationChannel& channel : clip.channels) {
      Expect(!channel.times.empty(), "a channel has keys", clip.name);
      Expect(channel.times.back() <= clip.length, "a clip lasts to its last key", clip.name);
    }
  }
}

void ReadOnce(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  const bool binary =
      size >= 4 && data[0] == 'g' && data[1] == 'l' && data[2] == 'T' && data[3] == 'F';
  try {
    CheckModel(ReadGltfModel(std::move(bytes), binary, kSource));
  } catch (const ModelError& error) {
    Expect(std::string(error.what()).starts_with(kSource), "a ModelError names the file",
           error.what());
  } catch (const std::exception& error) {
    Fail(std::string("the reader let a ") + typeid(error).name() + " escape", error.what());
  }
}

}  // namespace
}  // namespace bonk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bonk::fuzz::ReadOnce(data, size);
  return 0;
}
