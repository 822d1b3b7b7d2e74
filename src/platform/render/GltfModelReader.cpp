/*
 * Builds a Model from a parsed glTF document, keeping the file's own indices for nodes, meshes and
 * skins, so each of those lists is filled in file order without gaps. Nodes come first because
 * their parent links decide which of them can be roots. Meshes and skins must both be in place
 * before the joints used by vertices can be checked against them. Clips come last and are given
 * the final node names. The two public functions differ only in where the document comes from and
 * which folder its textures resolve against.
 */
#include "platform/render/GltfModelReader.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/GltfAccessorReader.h"
#include "platform/render/GltfClipReader.h"
#include "platform/render/GltfDocument.h"
#include "platform/render/GltfMeshReader.h"
#include "platform/render/Handedness.h"
#include "platform/render/ModelError.h"

namespace bonk {
namespace {

// Takes the pose from a 16-number matrix when there is one, otherwise from separate translation,
// rotation and scale, where a missing part keeps the node's default. what is a callable so that
// the message prefix is built only on failure.
template <class What>
void ReadLocalPose(const GltfNode& source, ModelNode& node, const What& what) {
  if (source.matrix.size() == 16) {
    const glm::mat4 matrix(glm::make_mat4(source.matrix.data()));
    // The fourth column is the translation, and the lengths of the first three are the scales. A
    // column (0, 2, 0) gives scale 2 and, once divided by it, the pure axis (0, 1, 0).
    node.translation = glm::vec3(matrix[3]);
    node.scale = {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
                  glm::length(glm::vec3(matrix[2]))};
    // The columns are divided by these lengths next, so a zero must be stopped here.
    if (node.scale.x <= 0.0f || node.scale.y <= 0.0f || node.scale.z <= 0.0f) {
      throw ModelError(what() + ": matrix with a zero scale");
    }
    const glm::mat3 turn{glm::vec3(matrix[0]) / node.scale.x, glm::vec3(matrix[1]) / node.scale.y,
                         glm::vec3(matrix[2]) / node.scale.z};
    node.rotation = glm::normalize(glm::quat_cast(turn));
  } else {
    if (source.translation.size() == 3) {
      node.translation =
          glm::vec3(source.translation[0], source.translation[1], source.translation[2]);
    }
    if (source.rotation.size() == 4) {
      // glTF stores x, y, z, w but glm's constructor takes w first, so element 3 leads: (0, 0, 0,
      // 1) in the file is the identity.
      node.rotation = glm::normalize(glm::quat(
          static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
          static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2])));
    }
    if (source.scale.size() == 3) {
      node.scale = glm::vec3(source.scale[0], source.scale[1], source.scale[2]);
    }
  }
  // Scale needs no mirroring, because factors along the axes are unchanged when X is flipped.
  node.translation = MirrorX(node.translation);
  node.rotation = MirrorX(node.rotation);
}

// False for -1 as well as for an index past the end, so callers that accept "none" but reject a
// bad index test the sign first.
template <class Items>
bool InRange(int index, const Items& items) {
  return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

void ReadNodes(const GltfDocument& gltf, Model& model) {
  const std::size_t count = gltf.nodes.size();
  // Sized once up front, because a child's parent link may be written before the loop reaches that
  // child, and because node must stay a valid reference.
  model.nodes.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const GltfNode& source = gltf.nodes[i];
    ModelNode& node = model.nodes[i];
    // Only a message needs the node's name, so it is made only then.
    const auto what = [&] { return fmt::format("{}: node {}", model.source, i); };
    node.name = source.name.empty() ? fmt::format("node{}", i) : source.name;
    ReadLocalPose(source, node, what);
    if (source.mesh >= 0 && !InRange(source.mesh, gltf.meshes)) {
      throw ModelError(fmt::format("{}: mesh {} does not exist", what(), source.mesh));
    }
    if (source.skin >= 0 && !InRange(source.skin, gltf.skins)) {
      throw ModelError(fmt::format("{}: skin {} does not exist", what(), source.skin));
    }
    node.mesh = source.mesh;
    // A skin only matters for a mesh, so a node without a mesh drops it, though its index has
    // still been checked.
    node.skin = source.mesh >= 0 ? source.skin : -1;
    // If nodes 0 and 1 both list node 2, node 0 claims it first and node 1 then throws. A child
    // listed twice by the same node fails in the same way.
    for (const int child : source.children) {
      if (!InRange(child, gltf.nodes)) {
        throw ModelError(fmt::format("{}: child {} does not exist", what(), child));
      }
      // One parent per node also rules out cycles below the scene's roots.
      if (model.nodes[static_cast<std::size_t>(child)].parent >= 0 ||
          child == static_cast<int>(i)) {
        throw ModelError(fmt::format("{}: node {} has more than one parent", what(), child));
      }
      model.nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(i);
      node.children.push_back(child);
    }
  }
}

// Needs the parent links from ReadNodes. With no scenes, every node without a parent becomes a
// root; otherwise the default scene is used, or scene 0 when none is named.
void ReadRoots(const GltfDocument& gltf, Model& model) {
  if (gltf.scenes.empty()) {
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
      if (model.nodes[i].parent < 0) {
        model.roots.push_back(static_cast<int>(i));
      }
    }
    return;
  }
  const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
  if (!InRange(scene, gltf.scenes)) {
    throw ModelError(fmt::format("{}: scene {} does not exist", model.source, scene));
  }
  for (const int root : gltf.scenes[static_cast<std::size_t>(scene)]) {
    // A root that also had a parent could be reached by two paths, from the roots and from its
    // parent's children.
    if (!InRange(root, gltf.nodes) || model.nodes[static_cast<std::size_t>(root)].parent >= 0) {
      throw ModelError(fmt::format("{}: scene root {} is not a top node", model.source, root));
    }
    model.roots.push_back(root);
  }
}

void ReadSkins(const GltfDocument& gltf, const GltfAccessorReader& reader, Model& model) {
  for (std::size_t s = 0; s < gltf.skins.size(); ++s) {
    const GltfSkin& source = gltf.skins[s];
    const std::string what = fmt::format("skin {}", s);
    ModelSkin skin;
    skin.name = source.name;
    for (const int joint : source.joints) {
      if (!InRange(joint, gltf.nodes)) {
        reader.Fail(what, fmt::format("joint node {} does not exist", joint));
      }
      skin.joints.push_back(joint);
    }
    // An index that fits no node counts as no skeleton instead of being an error.
    skin.skeleton = InRange(source.skeleton, gltf.nodes) ? source.skeleton : -1;
    // Identity matrices stand when the file gives none, so there is one matrix per joint either
    // way.
    skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
    if (source.inverseBindMatrices >= 0) {
      const std::vector<float> raw = reader.ReadFloats(source.inverseBindMatrices, 16, what);
      // Each matrix is 16 floats: 3 joints need at least 48, and joint 2's matrix starts at float
      // 32. Extra matrices are ignored.
      if (raw.size() < skin.joints.size() * 16) {
        reader.Fail(what, "fewer inverse bind matrices than joints");
      }
      for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        // Mirrored like the node poses, so that both describe the same space.
        skin.inverseBindMatrices[j] = MirrorX(glm::make_mat4(raw.data() + j * 16));
      }
    }
    model.skins.push_back(std::move(skin));
  }
}

// A skinned mesh may only name joints its skin has.
void CheckSkinnedMeshes(const Model& model) {
  // Vertex joints index the skin's joint list, not the nodes. The check goes by node because the
  // skin is chosen there, and two nodes may share a mesh but use different skins.
  for (const ModelNode& node : model.nodes) {
    if (node.mesh < 0) {
      continue;
    }
    // ReadNodes has already checked both indices, and Build has filled both lists by now.
    const Mesh& mesh = *model.meshes[static_cast<std::size_t>(node.mesh)].mesh;
    const std::size_t joints =
        node.skin >= 0 ? model.skins[static_cast<std::size_t>(node.skin)].joints.size() : 0;
    for (std::size_t v = 0; v < mesh.joints.size() && node.skin >= 0; ++v) {
      const glm::u16vec4& used = mesh.joints[v];
      // A skin with 2 joints allows only 0 and 1. All four slots are tested, even those with zero
      // weight.
      if (used.x >= joints || used.y >= joints || used.z >= joints || used.w >= joints) {
        throw ModelError(fmt::format("{}: node \"{}\": vertex {} uses a joint its skin lacks",
                                     model.source, node.name, v));
      }
    }
  }
}

// The document's parts in engine terms; textures resolve inside textureFolder.
Model Build(const GltfDocument& gltf, std::string source, const std::string& textureFolder) {
  Model model;
  // Set before anything is read, because the error messages name it.
  model.source = std::move(source);
  const GltfAccessorReader reader(gltf, model.source);
  ReadNodes(gltf, model);
  ReadRoots(gltf, model);
  for (std::size_t m = 0; m < gltf.meshes.size(); ++m) {
    model.meshes.push_back(ReadGltfMesh(gltf, reader, static_cast<int>(m), textureFolder));
  }
  ReadSkins(gltf, reader, model);
  CheckSkinnedMeshes(model);
  std::vector<std::string> names;
  for (const ModelNode& node : model.nodes) {
    // Kept in node order, so names[i] belongs to node i and includes the made-up "node3" kind for
    // unnamed nodes.
    names.push_back(node.name);
  }
  for (std::size_t a = 0; a < gltf.animations.size(); ++a) {
    model.clips.push_back(ReadGltfClip(gltf, reader, static_cast<int>(a), names));
  }
  return model;
}

}  // namespace

Model ReadGltfModel(const std::filesystem::path& file, const AssetPath& asset) {
  // Messages name the asset path, or the file itself when no asset path was given. For textures,
  // "models/crate.glb" gives the folder "models", while a bare "crate.glb" gives an empty one.
  std::string source = asset.path.empty() ? file.string() : asset.path;
  const GltfDocument gltf = GltfDocument::Read(file, source);
  return Build(gltf, std::move(source),
               std::filesystem::path(asset.path).parent_path().generic_string());
}

Model ReadGltfModel(std::vector<unsigned char> bytes, bool binary, const std::string& source) {
  const GltfDocument gltf = GltfDocument::FromBytes(std::move(bytes), binary, {}, source);
  // With no folder to resolve against, image paths stay as the file writes them.
  return Build(gltf, source, "");
}

}  // namespace bonk
