// Writes a tiny model file for tests: a root node with one child "Arm", and clips that each
// move the arm from the origin up to (0, 1, 0) over the clip's length.
#pragma once

#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bonk::test {

struct ClipSpec {
  // The name under which the animation is stored in the file. A component finds the clip by this
  // text, so the two spellings have to match.
  std::string name;
  // Time of the last key, with the first always at 0. A length of 2 gives the keys 0 and 2, and
  // the arm passes (0, 0.5, 0) at time 1.
  float length = 1.0f;
  // Ends up as the animation's extras entry "loop", because a glTF animation has no loop field of
  // its own.
  bool loop = false;
};

inline void AppendFloats(std::vector<unsigned char>& bytes, const std::vector<float>& values) {
  const std::size_t at = bytes.size();
  bytes.resize(at + values.size() * sizeof(float));
  std::memcpy(bytes.data() + at, values.data(), values.size() * sizeof(float));
}

// Stores one array as a buffer view plus an accessor and returns the accessor's index for a
// sampler to use. The count is in elements, not floats: six floats of type VEC3 are 2 elements.
inline int AddAccessor(tinygltf::Model& model, std::vector<unsigned char>& bytes,
                       const std::vector<float>& values, int type, int count,
                       std::vector<double> min, std::vector<double> max) {
  tinygltf::BufferView view;
  view.buffer = 0;
  // Taken before the append, while the size is still the position where the new data will begin.
  // One clip takes 8 bytes of times and 24 of positions, so the second clip starts at offset 32.
  view.byteOffset = bytes.size();
  view.byteLength = values.size() * sizeof(float);
  AppendFloats(bytes, values);
  model.bufferViews.push_back(view);

  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  accessor.count = static_cast<std::size_t>(count);
  accessor.type = type;
  accessor.minValues = std::move(min);
  accessor.maxValues = std::move(max);
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size()) - 1;
}

inline void WriteClipModel(const std::filesystem::path& file, const std::vector<ClipSpec>& clips) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  tinygltf::Node root;
  root.name = "Root";
  // Children, scene nodes and channel targets are indices into model.nodes, so the arm has to stay
  // second in that list.
  root.children = {1};
  tinygltf::Node arm;
  arm.name = "Arm";
  model.nodes = {root, arm};
  tinygltf::Scene scene;
  scene.nodes = {0};
  model.scenes = {scene};
  model.defaultScene = 0;

  std::vector<unsigned char> bytes;
  for (const ClipSpec& clip : clips) {
    const int times = AddAccessor(model, bytes, {0.0f, clip.length}, TINYGLTF_TYPE_SCALAR, 2, {0.0},
                                  {clip.length});
    const int values =
        AddAccessor(model, bytes, {0, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3, 2, {0, 0, 0}, {0, 1, 0});
    tinygltf::Animation animation;
    animation.name = clip.name;
    tinygltf::AnimationSampler sampler;
    sampler.input = times;
    sampler.output = values;
    sampler.interpolation = "LINEAR";
    animation.samplers = {sampler};
    tinygltf::AnimationChannel channel;
    channel.sampler = 0;
    channel.target_node = 1;
    channel.target_path = "translation";
    animation.channels = {channel};
    tinygltf::Value::Object extras;
    extras["loop"] = tinygltf::Value(clip.loop);
    animation.extras = tinygltf::Value(extras);
    model.animations.push_back(animation);
  }
  tinygltf::Buffer buffer;
  // Filled only after the loop, when every clip has added its bytes. The views already name this
  // buffer as index 0.
  buffer.data = bytes;
  model.buffers = {buffer};

  tinygltf::TinyGLTF writer;
  // The two true flags embed images and buffers, so the model is one text file with no separate
  // .bin beside it.
  if (!writer.WriteGltfSceneToFile(&model, file.string(), true, true, false, false)) {
    throw std::runtime_error("could not write the test model " + file.string());
  }
}

}  // namespace bonk::test
