// The same triangle stored in different layouts a glTF file allows reads back the same:
// attributes interleaved in one view or each in its own, and indices of any unsigned width.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "platform/render/GltfModelReader.h"

namespace bonk::test {
namespace {

// Each corner lies on an axis of its own at its own distance, so a wrong stride, offset or axis
// gives visibly different numbers.
const float kPositions[3][3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
// The last normal points along X, so mirroring that axis shows in the normals too.
const float kNormals[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
// As fractions of 255 these come out at round values: 51 is 0.2 and 102 is 0.4. The last alpha is
// 0, so an alpha that is ignored would be noticed.
const unsigned char kColors[3][4] = {{255, 0, 0, 255}, {0, 51, 0, 255}, {0, 0, 102, 0}};

// T alone decides how many bytes are added, so callers must pass a value of the exact stored
// width. The bytes go in as the machine holds them, which matches glTF's little-endian data on a
// little-endian machine. Copying with memcpy avoids writing through a pointer that may not be
// aligned for T.
template <class T>
void Put(std::vector<unsigned char>& bytes, T value) {
  const auto at = bytes.size();
  bytes.resize(at + sizeof(T));
  std::memcpy(bytes.data() + at, &value, sizeof(T));
}

struct Layout {
  const char* name;
  bool interleaved;
  int indexType;  // 5121, 5123 or 5125
  bool shortColors = false;
};

// Writes tri.gltf and tri.bin; returns the .gltf file.
std::filesystem::path WriteTriangle(const std::filesystem::path& folder, const Layout& layout) {
  std::vector<unsigned char> bin;
  std::string views;
  std::string accessors;
  // Views get their numbers from the order of these calls, and addAccessor refers to them by
  // number. A stride of 0 leaves byteStride out, which means the elements are tightly packed.
  const auto addView = [&](std::size_t offset, std::size_t length, int stride) {
    views += std::string(views.empty() ? "" : ",") + R"({"buffer": 0, "byteOffset": )" +
             std::to_string(offset) + R"(, "byteLength": )" + std::to_string(length) +
             (stride ? R"(, "byteStride": )" + std::to_string(stride) : "") + "}";
  };
  // The offset counts from the start of the view, not of the buffer. The count is fixed at 3
  // because there are three vertices and also three indices.
  const auto addAccessor = [&](int view, std::size_t offset, int componentType, const char* type,
                               bool normalized) {
    accessors += std::string(accessors.empty() ? "" : ",") + R"({"bufferView": )" +
                 std::to_string(view) + R"(, "byteOffset": )" + std::to_string(offset) +
                 R"(, "componentType": )" + std::to_string(componentType) +
                 R"(, "count": 3, "type": ")" + type + "\"" +
                 (normalized ? R"(, "normalized": true)" : "") + "}";
  };
  if (layout.interleaved) {
    // Position and normal side by side, then a colour: 28 bytes a vertex.
    for (int v = 0; v < 3; ++v) {
      for (const float x : kPositions[v])
        Put(bin, x);
      for (const float x : kNormals[v])
        Put(bin, x);
      for (const unsigned char x : kColors[v])
        Put(bin, x);
    }
    // One view spans all 84 bytes, 3 vertices of 28. The accessors start 0, 12 and 24 bytes into
    // it, past nothing, the position, and the position with the normal.
    addView(0, bin.size(), 28);
    addAccessor(0, 0, 5126, "VEC3", false);
    addAccessor(0, 12, 5126, "VEC3", false);
    addAccessor(0, 24, 5121, "VEC4", true);
  } else {
    for (const auto& p : kPositions)
      for (const float x : p)
        Put(bin, x);
    for (const auto& n : kNormals)
      for (const float x : n)
        Put(bin, x);
    for (const auto& c : kColors)
      for (const unsigned char x : c)
        Put(bin, x);
    // Three vectors of three floats take 36 bytes, so the normals start at 36 and the colours at
    // 72, with 4 bytes for each of the 3 vertices.
    addView(0, 36, 0);
    addView(36, 36, 0);
    addView(72, 12, 0);
    addAccessor(0, 0, 5126, "VEC3", false);
    addAccessor(1, 0, 5126, "VEC3", false);
    addAccessor(2, 0, 5121, "VEC4", true);
  }
  // Rounds up to a multiple of four, so that even 4-byte indices start aligned. Both branches
  // leave 84 bytes, and (84 + 3) / 4 * 4 is 84 again, so no padding is added for them.
  const std::size_t indexStart = (bin.size() + 3) / 4 * 4;
  bin.resize(indexStart, 0);
  for (const std::uint32_t index : {0u, 1u, 2u}) {
    // One of the three tests holds for each index, and its cast picks the width that Put writes.
    if (layout.indexType == 5121)
      Put(bin, static_cast<std::uint8_t>(index));
    if (layout.indexType == 5123)
      Put(bin, static_cast<std::uint16_t>(index));
    if (layout.indexType == 5125)
      Put(bin, index);
  }
  addView(indexStart, bin.size() - indexStart, 0);
  // The index view follows one view when interleaved and three otherwise, hence view 1 or 3. The
  // accessor is number 3 either way, as the mesh's "indices" expects.
  addAccessor(layout.interleaved ? 1 : 3, 0, layout.indexType, "SCALAR", false);
  // The unnamed stream is closed at the end of the statement, so the file is complete before the
  // reader opens it.
  std::ofstream(folder / "tri.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
  const std::filesystem::path file = folder / "tri.gltf";
  // The size is taken after the indices were added, so byteLength covers them: 84 + 3 = 87 with
  // byte indices, 90 with short ones and 96 with int ones.
  std::ofstream(file) << R"({"asset": {"version": "2.0"},
    "buffers": [{"uri": "tri.bin", "byteLength": )"
                      << bin.size() << R"(}], "bufferViews": [)" << views << R"(], "accessors": [)"
                      << accessors << R"(],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2},
                                "indices": 3}]}],
    "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0})";
  return file;
}

TEST(GltfLayoutTest, EveryLayoutOfOneTriangleReadsTheSame) {
  const Layout layouts[] = {{"interleaved, byte indices", true, 5121},
                            {"packed, short indices", false, 5123},
                            {"packed, int indices, 16-bit colours", false, 5125, true}};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const TempDir folder;
    const Model model = ReadGltfModel(WriteTriangle(folder.Path(), layout), AssetPath{});
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& mesh = *model.meshes[0].mesh;
    // Into engine axes: X mirrored, and two corners swapped to keep the face's front.
    EXPECT_EQ(mesh.positions, (std::vector<glm::vec3>{{-1, 0, 0}, {0, 2, 0}, {0, 0, 3}}));
    // An X of 0 may turn into -0 when mirrored, which still compares equal to the 0 here.
    EXPECT_EQ(mesh.normals, (std::vector<glm::vec3>{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}));
    ASSERT_EQ(mesh.colors.size(), 3u);
    EXPECT_EQ(mesh.colors[0], glm::vec4(1, 0, 0, 1));
    // 51 / 255 need not round to the same float as 0.2f, so this needs a tolerance, while 0 and 1
    // are compared exactly.
    EXPECT_NEAR(mesh.colors[1].g, 0.2f, 1e-6f);
    EXPECT_NEAR(mesh.colors[2].b, 0.4f, 1e-6f);
    EXPECT_EQ(mesh.colors[2].a, 0.0f);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1}));
  }
}

}  // namespace
}  // namespace bonk::test
