/*
 * Converts a ModelFile into a tinygltf model and writes it as one binary glTF file. WriteGlb adds
 * the skeleton first, so a bone's index is also its node index; vertex joints, skin and animation
 * channels all rely on that. The mesh and the clips follow, sending their arrays through one
 * BufferPacker, whose Finish must run before the file is written. Positions, normals, offsets and
 * rotations are mirrored on the way.
 */
#include "GlbWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <map>
#include <stdexcept>

namespace bonk::assetgen {
namespace {

// glTF is right-handed: the engine's +X is its -X.
glm::vec3 Mirror(const glm::vec3& v) {
  return {-v.x, v.y, v.z};
}

glm::quat Mirror(const glm::quat& q) {
  // A mirror across x keeps turns about x and reverses those about y and z. The constructor takes
  // w first. A quarter turn about y, (0.707, 0, 0.707, 0), becomes (0.707, 0, -0.707, 0).
  return {q.w, q.x, -q.y, -q.z};
}

std::uint8_t Unorm8(float value) {
  // Clamping comes first because a colour brighter than 1 would wrap round in the cast. 0.5 gives
  // 127.5, which rounds to 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Packs arrays into the one buffer. Vertex data gets a view of its own per array, as
// attributes sharing a view would need a stride; everything else (bind matrices, key times
// and values) shares one view, and an array given twice is stored once and read through one
// accessor, so the file's JSON stays short.
class BufferPacker {
 public:
  // Creates buffer 0, the one AddView appends to. The model is held by reference and must outlive
  // the packer.
  explicit BufferPacker(tinygltf::Model& gltf) : gltf_(gltf) { gltf_.buffers.emplace_back(); }

  // count is in whole elements, not in values of T: ten positions are 30 floats but count 10. A
  // non-zero target marks vertex or index data; zero sends the array to the shared view.
  struct Layout {
    int componentType;
    int type;
    std::size_t count;
    bool normalized = false;
    int target = 0;
  };

  template <class T>
  int Add(const std::vector<T>& data, const Layout& layout, std::vector<double> min = {},
          std::vector<double> max = {}) {
    // The size comes from data, not from layout, so the caller must keep the two in agreement.
    std::vector<unsigned char> bytes(data.size() * sizeof(T));
    std::memcpy(bytes.data(), data.data(), bytes.size());
    tinygltf::Accessor accessor;
    accessor.componentType = layout.componentType;
    accessor.type = layout.type;
    accessor.count = layout.count;
    accessor.normalized = layout.normalized;
    accessor.minValues = std::move(min);
    accessor.maxValues = std::move(max);
    if (layout.target != 0) {
      accessor.bufferView = AddView(bytes, layout.target);
      return AddAccessor(std::move(accessor));
    }
    // The type and bounds are part of the key, so equal bytes with a different meaning get
    // separate accessors. The bounds are copied, not moved, because the accessor still needs them
    // below.
    SharedKey key{std::move(bytes),    accessor.componentType, accessor.type,     accessor.count,
                  accessor.normalized, accessor.minValues,     accessor.maxValues};
    if (const auto found = shared_.find(key); found != shared_.end()) {
      return found->second;
    }
    // Rounds the offset up to a multiple of four, such as 13 to 16, as glTF wants floats aligned
    // to their size.
    sharedBytes_.resize((sharedBytes_.size() + 3) / 4 * 4, 0);
    accessor.byteOffset = sharedBytes_.size();
    sharedBytes_.insert(sharedBytes_.end(), key.bytes.begin(), key.bytes.end());
    const int index = AddAccessor(std::move(accessor));
    // The accessor has an offset but no view yet; Finish fills that in from this list.
    sharedAccessors_.push_back(index);
    shared_.emplace(std::move(key), index);
    return index;
  }

  // Places the shared view after the vertex data; call once, after the last Add.
  void Finish() {
    // A model without rig or clips shares nothing, and an empty view would be invalid.
    if (sharedAccessors_.empty()) {
      return;
    }
    const int view = AddView(sharedBytes_, 0);
    for (const int index : sharedAccessors_) {
      gltf_.accessors[static_cast<std::size_t>(index)].bufferView = view;
    }
  }

 private:
  struct SharedKey {
    std::vector<unsigned char> bytes;
    int componentType;
    int type;
    std::size_t count;
    bool normalized;
    std::vector<double> min;
    std::vector<double> max;

    // Gives std::map its ordering, member by member with the bytes first. The bounds must not be
    // NaN, which has no place in such an order.
    auto operator<=>(const SharedKey&) const = default;
  };

  int AddView(const std::vector<unsigned char>& data, int target) {
    std::vector<unsigned char>& bytes = gltf_.buffers[0].data;
    // Padding goes before the view starts, so it is not counted in byteLength.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = data.size();
    view.target = target;
    bytes.insert(bytes.end(), data.begin(), data.end());
    gltf_.bufferViews.push_back(view);
    return static_cast<int>(gltf_.bufferViews.size()) - 1;
  }

  int AddAccessor(tinygltf::Accessor accessor) {
    gltf_.accessors.push_back(std::move(accessor));
    return static_cast<int>(gltf_.accessors.size()) - 1;
  }

  tinygltf::Model& gltf_;
  std::vector<unsigned char> sharedBytes_;
  std::vector<int> sharedAccessors_;
  std::map<SharedKey, int> shared_;
};

// Writes the vertices, triangles and material. normals and colors must run parallel to positions,
// and joints too when there is a rig, since every vertex accessor claims the same count.
void AddMesh(tinygltf::Model& gltf, BufferPacker& packer, const ModelFile& model) {
  const MeshData& mesh = model.mesh;
  const std::size_t count = mesh.positions.size();
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<std::uint8_t> colors;
  // glTF requires bounds on POSITION. Starting from the opposite extremes lets the first vertex
  // set both.
  std::vector<double> min(3, std::numeric_limits<double>::max());
  std::vector<double> max(3, std::numeric_limits<double>::lowest());
  for (std::size_t v = 0; v < count; ++v) {
    const glm::vec3 p = Mirror(mesh.positions[v]);
    const glm::vec3 n = Mirror(mesh.normals[v]);
    for (int k = 0; k < 3; ++k) {
      positions.push_back(p[k]);
      normals.push_back(n[k]);
      // Measured after mirroring, so the bounds fit the stored values; widening float to double
      // loses nothing.
      min[static_cast<std::size_t>(k)] = std::min(min[static_cast<std::size_t>(k)], double{p[k]});
      max[static_cast<std::size_t>(k)] = std::max(max[static_cast<std::size_t>(k)], double{p[k]});
    }
    for (int k = 0; k < 4; ++k) {
      colors.push_back(Unorm8(mesh.colors[v][k]));
    }
  }
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  // Refers to the material appended at the end of this function, the first in the model.
  primitive.material = 0;
  primitive.attributes["POSITION"] = packer.Add(positions,
                                                {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                                 count, false, TINYGLTF_TARGET_ARRAY_BUFFER},
                                                min, max);
  primitive.attributes["NORMAL"] =
      packer.Add(normals, {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count, false,
                           TINYGLTF_TARGET_ARRAY_BUFFER});
  primitive.attributes["COLOR_0"] =
      packer.Add(colors, {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, count, true,
                          TINYGLTF_TARGET_ARRAY_BUFFER});
  // glTF wants four joints and weights per vertex. Each vertex follows one joint fully, with 255
  // read as 1.0 and the other three slots zero. Joint indices must fit in 8 bits.
  if (model.rig) {
    std::vector<std::uint8_t> joints;
    std::vector<std::uint8_t> weights;
    for (const int joint : mesh.joints) {
      joints.insert(joints.end(), {static_cast<std::uint8_t>(joint), 0, 0, 0});
      weights.insert(weights.end(), {255, 0, 0, 0});
    }
    primitive.attributes["JOINTS_0"] =
        packer.Add(joints, {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, count, false,
                            TINYGLTF_TARGET_ARRAY_BUFFER});
    primitive.attributes["WEIGHTS_0"] =
        packer.Add(weights, {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, count, true,
                             TINYGLTF_TARGET_ARRAY_BUFFER});
  }
  // Mirroring turns faces inside out; swapping two corners turns them back.
  std::vector<std::uint16_t> indices;
  // Triangle 0, 1, 2 is written as 0, 2, 1. The narrowing to 16 bits relies on the vertex check in
  // WriteGlb.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    indices.insert(indices.end(), {static_cast<std::uint16_t>(mesh.indices[i]),
                                   static_cast<std::uint16_t>(mesh.indices[i + 2]),
                                   static_cast<std::uint16_t>(mesh.indices[i + 1])});
  }
  primitive.indices =
      packer.Add(indices, {TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                           indices.size(), false, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER});
  tinygltf::Mesh gltfMesh;
  gltfMesh.name = model.meshName;
  gltfMesh.primitives.push_back(primitive);
  gltf.meshes.push_back(gltfMesh);

  tinygltf::Material material;
  material.name = "Flat";
  // The vertex colours are multiplied by this factor, so white leaves them as painted.
  material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 1.0;
  material.emissiveFactor = {0.0, 0.0, 0.0};
  gltf.materials.push_back(material);
}

// Must run while the model has no nodes: joints, children and skeleton use bone indices directly
// as node indices.
void AddSkeleton(tinygltf::Model& gltf, BufferPacker& packer, const Rig& rig) {
  const auto& bones = rig.Bones();
  tinygltf::Skin skin;
  skin.name = "Skeleton";
  skin.skeleton = 0;
  std::vector<float> inverseBinds;
  for (std::size_t b = 0; b < bones.size(); ++b) {
    tinygltf::Node node;
    node.name = bones[b].name;
    const glm::vec3 offset = Mirror(bones[b].offset);
    // A node without a translation sits at its parent's origin, so a zero offset can be left out.
    if (offset != glm::vec3(0.0f)) {
      node.translation = {offset.x, offset.y, offset.z};
    }
    gltf.nodes.push_back(node);
    skin.joints.push_back(static_cast<int>(b));
    // Bones have no rotation at rest, so undoing the bind pose is just a shift by minus the rest
    // position. The head, resting at y = 1.5, gets a shift of -1.5.
    const glm::mat4 bind =
        glm::translate(glm::mat4(1.0f), -Mirror(rig.RestPosition(static_cast<int>(b))));
    inverseBinds.insert(inverseBinds.end(), glm::value_ptr(bind), glm::value_ptr(bind) + 16);
  }
  // Rig bones point to their parents while glTF nodes list their children, so the links are turned
  // round once all nodes exist.
  for (std::size_t b = 0; b < bones.size(); ++b) {
    if (bones[b].parent >= 0) {
      gltf.nodes[static_cast<std::size_t>(bones[b].parent)].children.push_back(static_cast<int>(b));
    }
  }
  skin.inverseBindMatrices =
      packer.Add(inverseBinds, {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, bones.size()});
  gltf.skins.push_back(skin);
}

// glTF requires bounds on key times. The list must not be empty, as both iterators are
// dereferenced.
int AddTimes(BufferPacker& packer, const std::vector<float>& times) {
  const auto [low, high] = std::minmax_element(times.begin(), times.end());
  return packer.Add(times, {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, times.size()},
                    {double{*low}}, {double{*high}});
}

// Channels that would sample the same keys share one sampler.
int AddSampler(tinygltf::Animation& animation, int input, int output) {
  // Comparing indices is enough because the packer returns the same accessor for equal arrays. All
  // bones held at rest in a clip therefore end up on one sampler.
  for (std::size_t i = 0; i < animation.samplers.size(); ++i) {
    if (animation.samplers[i].input == input && animation.samplers[i].output == output) {
      return static_cast<int>(i);
    }
  }
  tinygltf::AnimationSampler sampler;
  sampler.input = input;
  sampler.output = output;
  sampler.interpolation = "LINEAR";
  animation.samplers.push_back(sampler);
  return static_cast<int>(animation.samplers.size()) - 1;
}

void AddChannel(tinygltf::Animation& animation, int node, const char* path, int input, int output) {
  tinygltf::AnimationChannel channel;
  channel.sampler = AddSampler(animation, input, output);
  channel.target_node = node;
  channel.target_path = path;
  animation.channels.push_back(channel);
}

void AddClip(tinygltf::Model& gltf, BufferPacker& packer, const Clip& clip) {
  tinygltf::Animation animation;
  animation.name = clip.name;
  // glTF animations have no loop flag of their own, so it travels in extras for the loader to
  // read.
  animation.extras = tinygltf::Value(tinygltf::Value::Object{{"loop", tinygltf::Value(clip.loop)}});
  for (const RotationTrack& track : clip.rotations) {
    std::vector<float> values;
    for (const glm::quat& rotation : track.rotations) {
      // glTF rotations must be unit length, and are stored x, y, z, w, unlike the w-first
      // constructor.
      const glm::quat q = Mirror(glm::normalize(rotation));
      values.insert(values.end(), {q.x, q.y, q.z, q.w});
    }
    const int output = packer.Add(
        values, {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, track.rotations.size()});
    // Input and output must have equally many keys, so a track's times and rotations must match in
    // length.
    AddChannel(animation, track.bone, "rotation", AddTimes(packer, track.times), output);
  }
  for (const TranslationTrack& track : clip.translations) {
    std::vector<float> values;
    for (const glm::vec3& position : track.positions) {
      // An animated translation replaces the node's rest offset instead of adding to it, so it is
      // mirrored just as that offset was.
      const glm::vec3 p = Mirror(position);
      values.insert(values.end(), {p.x, p.y, p.z});
    }
    const int output = packer.Add(
        values, {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, track.positions.size()});
    AddChannel(animation, track.bone, "translation", AddTimes(packer, track.times), output);
  }
  gltf.animations.push_back(animation);
}

}  // namespace

void WriteGlb(const ModelFile& model, const std::filesystem::path& file) {
  // Allows up to 65535 vertices, whose highest index is 65534; glTF reserves 65535.
  if (model.mesh.positions.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::runtime_error(file.string() + ": too many vertices for 16-bit indices");
  }
  tinygltf::Model gltf;
  gltf.asset.version = "2.0";
  gltf.asset.generator = "bonk assetgen";
  BufferPacker packer(gltf);
  tinygltf::Scene scene;
  if (model.rig) {
    // Comes before any other node is added, which makes node 0 the root bone, listed next in the
    // scene.
    AddSkeleton(gltf, packer, *model.rig);
    scene.nodes.push_back(0);
  }
  AddMesh(gltf, packer, model);
  tinygltf::Node meshNode;
  meshNode.name = model.meshName;
  meshNode.mesh = 0;
  // -1 is tinygltf's mark for no skin; 0 is the skin AddSkeleton has just added.
  meshNode.skin = model.rig ? 0 : -1;
  gltf.nodes.push_back(meshNode);
  // The mesh node comes after the bones: index 16 with the sixteen bones of CharacterRig, 0
  // without a rig. It is a scene root of its own, beside the skeleton.
  scene.nodes.push_back(static_cast<int>(gltf.nodes.size()) - 1);
  for (const Clip& clip : model.clips) {
    AddClip(gltf, packer, clip);
  }
  // Until this runs, bind matrices and keys have accessors that point to no view.
  packer.Finish();
  gltf.scenes.push_back(scene);
  gltf.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  // The flags embed images and buffers, turn off pretty printing and choose the binary form.
  if (!writer.WriteGltfSceneToFile(&gltf, file.string(), true, true, false, true)) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace bonk::assetgen
