// The parts of a glTF file the model reader uses, as read from its JSON, with every buffer's
// bytes at hand. Indices into other lists are -1 when absent and not yet checked; the readers
// that follow them check them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bonk {

inline constexpr int kGltfByte = 5120;
inline constexpr int kGltfUnsignedByte = 5121;
inline constexpr int kGltfShort = 5122;
inline constexpr int kGltfUnsignedShort = 5123;
inline constexpr int kGltfUnsignedInt = 5125;
inline constexpr int kGltfFloat = 5126;
inline constexpr int kGltfTriangles = 4;

struct GltfAccessor {
  int bufferView = -1;
  std::size_t byteOffset = 0;
  std::size_t count = 0;
  int componentType = 0;
  // Numbers per element: 3 for VEC3, 16 for MAT4.
  int components = 0;
  bool normalized = false;
  bool sparse = false;
};

struct GltfBufferView {
  int buffer = -1;
  std::size_t byteOffset = 0;
  std::size_t byteLength = 0;
  // 0 when the elements are packed tight.
  std::size_t byteStride = 0;
};

struct GltfPrimitive {
  int position = -1;
  int normal = -1;
  int color = -1;
  int uv = -1;
  int joints = -1;
  int weights = -1;
  int indices = -1;
  int material = -1;
  int mode = kGltfTriangles;
};

struct GltfMesh {
  std::string name;
  std::vector<GltfPrimitive> primitives;
};

struct GltfMaterial {
  std::string name;
  std::vector<double> baseColorFactor{1.0, 1.0, 1.0, 1.0};
  int baseColorTexture = -1;
};

struct GltfNode {
  std::string name;
  int mesh = -1;
  int skin = -1;
  std::vector<int> children;
  // Each empty when the file leaves it out.
  std::vector<double> matrix;
  std::vector<double> translation;
  std::vector<double> rotation;
  std::vector<double> scale;
};

struct GltfSkin {
  std::string name;
  std::vector<int> joints;
  int skeleton = -1;
  int inverseBindMatrices = -1;
};

struct GltfSampler {
  int input = -1;
  int output = -1;
  std::string interpolation;
};

struct GltfChannel {
  int sampler = -1;
  int node = -1;
  std::string path;
};

struct GltfAnimation {
  std::string name;
  std::vector<GltfChannel> channels;
  std::vector<GltfSampler> samplers;
  // From the animation's extras: {"loop": true}.
  bool loop = false;
};

struct GltfDocument {
  std::vector<GltfAccessor> accessors;
  std::vector<GltfBufferView> bufferViews;
  // Each buffer's bytes, inside `file` or `decoded`.
  std::vector<std::span<const unsigned char>> buffers;
  std::vector<GltfMesh> meshes;
  std::vector<GltfMaterial> materials;
  // Image number of each texture, -1 when it has none.
  std::vector<int> textures;
  // Each image's uri, empty when it has none.
  std::vector<std::string> images;
  std::vector<GltfNode> nodes;
  std::vector<GltfSkin> skins;
  std::vector<GltfAnimation> animations;
  // Root nodes of each scene.
  std::vector<std::vector<int>> scenes;
  int defaultScene = -1;

  // The bytes of the file itself. Read from disk straight into storage that is never
  // cleared first, as the read fills every byte.
  std::unique_ptr<unsigned char[]> file;
  std::size_t fileSize = 0;
  std::vector<std::vector<unsigned char>> decoded;

  // Reads a .glb or .gltf file and the buffers it names. Throws ModelError starting with
  // source when the file cannot be read or is not well-formed.
  static GltfDocument Read(const std::filesystem::path& path, const std::string& source);
  // The same for bytes already in memory. Buffers kept in files of their own are looked for
  // in folder; with no folder they are refused.
  static GltfDocument FromBytes(std::vector<unsigned char> bytes, bool binary,
                                const std::filesystem::path& folder, const std::string& source);
};

}  // namespace bonk
