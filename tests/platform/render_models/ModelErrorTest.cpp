// Bad asset paths and damaged model files give clear errors naming the file, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "ModelFixture.h"
#include "common/TempDir.h"
#include "platform/render/AssetError.h"
#include "platform/render/GltfModelReader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ModelError.h"

namespace bonk::test {
namespace {

// Tests here see two asset folders: the generated models that the base fixture adds, and a
// temporary one where each test writes its own damaged files.
class ModelErrorTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    std::filesystem::create_directories(folder.Path() / "models");
    AssetPaths::AddRoot(folder.Path());
  }
  // The roots are static and outlive the fixture. If they stayed, later tests would go on
  // searching this test's folder.
  void TearDown() override { AssetPaths::ClearRoots(); }

  // The returned path is relative to the asset root, as ModelCache expects, not a place on disk.
  // Binary mode keeps the bytes exact, and the unnamed stream is closed before the function
  // returns, so the file can be read at once.
  AssetPath Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder.Path() / "models" / name, std::ios::binary) << bytes;
    return AssetPath{"models/" + name};
  }

  TempDir folder;
};

TEST_F(ModelErrorTest, UnsafeOrEmptyPathsAreRefused) {
  // The third path starts inside models and only then climbs out, so looking at the first part of
  // a path is not enough to refuse it. The last one is absolute.
  for (const char* path : {"", "../outside.glb", "models/../../outside.glb", "/etc/hostname"}) {
    EXPECT_THROW(AssetPaths::Find(AssetPath{path}), AssetError) << path;
  }
}

TEST_F(ModelErrorTest, MissingFileNamesThePathAndTheFolders) {
  try {
    ModelCache::Get(AssetPath{"models/missing.glb"});
    FAIL() << "no error";
  } catch (const AssetError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("models/missing.glb"), std::string::npos);
    // The message must also list where the search took place, so the temporary root has to appear
    // in it.
    EXPECT_NE(message.find(folder.Path().string()), std::string::npos);
  }
}

// A minimal glTF with one triangle whose parts can be spoiled one at a time. The buffer
// holds three positions (36 bytes) and three 16-bit indices (6 bytes, padded to 8).
std::string Gltf(int positionCount, int indexValue, int bufferLength = 44) {
  // 36 zero bytes, then indices 0, 1, indexValue, then padding: in base64.
  std::string bytes(36, '\0');
  // Each index becomes two bytes, low byte first: 7 is stored as 07 00.
  for (const int index : {0, 1, indexValue}) {
    bytes.push_back(static_cast<char>(index & 0xFF));
    bytes.push_back(static_cast<char>(index >> 8));
  }
  // 36 + 6 + 2 = 44 bytes, the byteLength stated in the JSON below.
  bytes.append(2, '\0');
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, which are then cut into four 6-bit digits. The casts matter: a
    // byte above 127 could otherwise be negative as a char, and its sign bits would overwrite the
    // other bytes of the chunk.
    const std::uint32_t chunk =
        (static_cast<unsigned char>(bytes[i]) << 16) |
        (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0) |
        (i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0);
    encoded += kDigits[(chunk >> 18) & 63];
    encoded += kDigits[(chunk >> 12) & 63];
    // Missing bytes become '='. 44 is 14 * 3 + 2, so the last group has two bytes and the text
    // ends with a single '='.
    encoded += i + 1 < bytes.size() ? kDigits[(chunk >> 6) & 63] : '=';
    encoded += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
  }
  // The parameters change only what the JSON claims or the last index, never the amount of data.
  // With positionCount 4 the accessor asks for 4 * 12 = 48 bytes from a view of 36. The default
  // bufferLength gives the index view 44 - 36 = 8 bytes.
  return R"({"asset": {"version": "2.0"},
    "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,)" +
         encoded + R"("}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 36, "byteLength": )" +
         std::to_string(bufferLength - 36) + R"(}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "count": )" +
         std::to_string(positionCount) + R"(, "type": "VEC3",
       "min": [0, 0, 0], "max": [0, 0, 0]},
      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
    "nodes": [{"name": "Thing", "mesh": 0}],
    "scenes": [{"nodes": [0]}]
  })";
}

// The damage cases change this file one part at a time, so they prove something only if it loads
// when left alone.
TEST_F(ModelErrorTest, TheHandMadeFileItselfLoads) {
  const auto model = ModelCache::Get(Write("good.gltf", Gltf(3, 2)));
  ASSERT_EQ(model->meshes.size(), 1u);
  EXPECT_EQ(model->meshes[0].mesh->TriangleCount(), 1u);
  // Text that starts with a byte order mark reads the same.
  const auto marked = ModelCache::Get(Write("marked.gltf", "\xEF\xBB\xBF" + Gltf(3, 2)));
  EXPECT_EQ(marked->meshes.at(0).mesh->TriangleCount(), 1u);
}

// text with its first `from` replaced by `to`; the fixture must contain `from`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first match changes, and cases rely on that: "count": 3 stands in both accessors, and
  // the one for positions comes first.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Calling replace with npos would throw and end the test, so the text comes back unchanged after
  // the failure is recorded.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A glb's bytes with a little-endian 32-bit word overwritten.
std::string WithWord(std::string bytes, std::size_t at, std::uint32_t word) {
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>((word >> (8 * i)) & 0xFF);
  }
  return bytes;
}

std::string ReadAsset(const char* name) {
  // A file that cannot be opened gives an empty string here, not an error, so callers must notice
  // that themselves.
  std::ifstream in(std::filesystem::path(BONK_TEST_ASSETS_DIR) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ModelErrorTest, DamagedFilesNameTheFileAndTheFault) {
  const std::string glb = ReadAsset("models/char_reg_1.glb");
  // The cases below cut and overwrite the header at fixed places, and substr throws when asked to
  // start past the end.
  ASSERT_GT(glb.size(), 100u);
  const std::string good = Gltf(3, 2);
  struct Case {
    // The name serves twice: the bytes are written under it, and the error must contain it. Each
    // case needs its own, since ModelCache can answer a repeated path with a model it already
    // holds.
    const char* file;
    std::string bytes;
    const char* says;
  };
  // A glb starts with its magic at byte 0, its version at 4 and its total length at 8. The first
  // chunk's length is at 12 and its type at 16, so the JSON begins at byte 20. That is why a '#'
  // placed there is reported as byte 0 of the JSON, and why the word at 12 makes the chunk claim
  // 1073741824 bytes.
  const Case cases[] = {
      {"truncated.glb", glb.substr(0, glb.size() / 2), "cannot read"},
      {"garbage.glb", std::string(300, 'x'), "cannot read"},
      {"not_json.gltf", "{ nope", "cannot read"},
      {"long_accessor.gltf", Gltf(4, 2), "runs past"},
      {"bad_index.gltf", Gltf(3, 7), "index 7"},
      {"huge_count.gltf", Gltf(2000000000, 2), "more elements"},
      {"bad_magic.glb", "glTX" + glb.substr(4), "bad magic"},
      {"old_version.glb", WithWord(glb, 4, 1), "version 1"},
      {"long_json_chunk.glb", WithWord(glb, 12, 1u << 30),
       "JSON chunk of 1073741824 bytes runs past"},
      {"bad_json.glb", glb.substr(0, 20) + "#" + glb.substr(21), "bad JSON at byte 0"},
      {"short_buffer.gltf", Replaced(good, "\"byteLength\": 44", "\"byteLength\": 60"),
       "buffers[0] holds 44 bytes, fewer than its byteLength of 60"},
      {"no_count.gltf", Replaced(good, "\"count\": 3, ", ""), "accessors[0] has no \"count\""},
      {"text_count.gltf", Replaced(good, "\"count\": 3", "\"count\": \"3\""),
       "\"count\" must be a whole number"},
      {"negative_view.gltf", Replaced(good, "\"bufferView\": 1", "\"bufferView\": -1"),
       "accessors[1] \"bufferView\" must be a whole number"},
      {"bad_type.gltf", Replaced(good, "VEC3", "VEC5"), "unknown type \"VEC5\""},
      {"odd_stride.gltf",
       Replaced(good, "\"byteLength\": 36}", "\"byteLength\": 36, \"byteStride\": 6}"),
       "bufferViews[0] has a byteStride of 6"},
      {"no_attributes.gltf",
       Replaced(good, "{\"attributes\": {\"POSITION\": 0}, \"indices\": 1}", "{\"indices\": 1}"),
       "meshes[0].primitives[0] has no \"attributes\""},
      {"empty_normals.gltf",
       Replaced(
           Replaced(good, "\"POSITION\": 0}", "\"POSITION\": 0, \"NORMAL\": 2}"),
           "\"type\": \"SCALAR\"}]",
           "\"type\": \"SCALAR\"}, {\"componentType\": 5126, \"count\": 0, \"type\": \"VEC3\"}]"),
       "NORMAL has 0 elements for 3 positions"},
      {"huge_number.gltf", Replaced(good, "\"count\": 3", "\"count\": 1e999"),
       "accessors[0] \"count\": number 1e999 is out of range"},
      {"no_asset.gltf", Replaced(good, "\"asset\"", "\"assets\""), "no \"asset\""},
      {"deep.gltf", std::string(500, '['), "nested too deeply"},
      {"trailing.gltf", good + "}", "text after the end"},
      {"bad_escape.gltf", Replaced(good, "Thing", "Th\\qing"), "unknown escape"},
      {"lone_half.gltf", Replaced(good, "Thing", "\\udc00"), "surrogate"},
      {"bad_utf8.gltf", Replaced(good, "Thing", "Th\xFF"), "not valid UTF-8"},
      {"cut_string.gltf", good.substr(0, good.find("Thing") + 2), "ends inside a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      // Only ModelError is caught below. Any other exception type would escape the loop and fail
      // the test, so the type of the error is checked as well.
      ModelCache::Get(Write(c.file, c.bytes));
      ADD_FAILURE() << "loaded";
    } catch (const ModelError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.file), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

// A buffer may sit in a file of its own beside the model; bytes read from memory have no
// folder, so such a buffer is refused there.
TEST_F(ModelErrorTest, BufferFilesAreReadBesideTheModelOnly) {
  const std::string text = Gltf(3, 2);
  // The cut runs from "data:" to the next quote, which closes the URI because base64 text holds no
  // quotes. Only a file name is left in its place.
  const std::size_t start = text.find("data:");
  const std::string beside =
      text.substr(0, start) + "triangle.bin" + text.substr(text.find('"', start));
  std::string bytes(36, '\0');
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end. The eight bytes are the indices 0, 1 and 2 and two of padding, which brings the file to
  // 44.
  bytes += std::string("\0\0\1\0\2\0\0\0", 8);
  Write("triangle.bin", bytes);
  const auto model = ModelCache::Get(Write("beside.gltf", beside));
  ASSERT_EQ(model->meshes.size(), 1u);
  EXPECT_EQ(model->meshes[0].mesh->TriangleCount(), 1u);

  try {
    // With no file to name, the last argument takes that place at the start of the message.
    ReadGltfModel(std::vector<unsigned char>(beside.begin(), beside.end()), false, "in memory");
    FAIL() << "loaded";
  } catch (const ModelError& error) {
    EXPECT_NE(
        std::string(error.what()).find("in memory: cannot read glTF: buffers[0] names a file"),
        std::string::npos)
        << error.what();
  }
  std::filesystem::remove(folder.Path() / "models" / "triangle.bin");
  try {
    // The same text goes under a new name. Asking for beside.gltf again could give back the model
    // already read, without looking for the removed buffer.
    ModelCache::Get(Write("lost_buffer.gltf", beside));
    FAIL() << "loaded";
  } catch (const ModelError& error) {
    EXPECT_NE(std::string(error.what()).find("cannot open"), std::string::npos) << error.what();
  }
}

// A path asked for again gives the same model; once the asset folders change it is looked
// for again, in the new folders.
TEST_F(ModelErrorTest, APathAskedAgainFollowsTheAssetFolders) {
  // The two files differ only in their node's name, which tells later which folder a model came
  // from.
  const AssetPath asked = Write("moving.gltf", Replaced(Gltf(3, 2), "Thing", "First"));
  const auto first = ModelCache::Get(asked);
  // This compares pointers: the second request must give the very same model, not an equal copy.
  EXPECT_EQ(ModelCache::Get(asked), first);
  EXPECT_EQ(first->nodes.at(0).name, "First");

  TempDir other;
  std::filesystem::create_directories(other.Path() / "models");
  std::ofstream(other.Path() / "models" / "moving.gltf", std::ios::binary)
      << Replaced(Gltf(3, 2), "Thing", "Second");
  // The old root has to go first, since with both in place the path could still be found in the
  // first folder.
  AssetPaths::ClearRoots();
  AssetPaths::AddRoot(other.Path());
  EXPECT_EQ(ModelCache::Get(asked)->nodes.at(0).name, "Second");

  AssetPaths::ClearRoots();
  AssetPaths::AddRoot(folder.Path());
  // Back in the first folder, the model read before the switch is handed out again.
  EXPECT_EQ(ModelCache::Get(asked), first);
  // A failed read leaves nothing behind to be handed out later.
  const AssetPath broken = Write("broken.gltf", "{ nope");
  EXPECT_THROW(ModelCache::Get(broken), ModelError);
  EXPECT_THROW(ModelCache::Get(broken), ModelError);
}

// Node names drive bones and attachments, so escapes in them must read as their characters.
TEST_F(ModelErrorTest, EscapedNamesReadAsTheirCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Plain", "Plain"},
      {R"(Q\"uote\\back\/slash)", "Q\"uote\\back/slash"},
      {R"(Tab\tLine\n)", "Tab\tLine\n"},
      {R"(Caf\u00e9)", "Caf\xC3\xA9"},
      {"Caf\xC3\xA9", "Caf\xC3\xA9"},
      {R"(\u20ac)", "\xE2\x82\xAC"},
      {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
  };
  int file = 0;
  for (const auto& [written, read] : cases) {
    SCOPED_TRACE(written);
    // Every case gets a new file name, because a repeated path could return the model of an
    // earlier case.
    const std::string name = "named_" + std::to_string(file++) + ".gltf";
    const auto model = ModelCache::Get(Write(name, Replaced(Gltf(3, 2), "Thing", written)));
    ASSERT_EQ(model->nodes.size(), 1u);
    EXPECT_EQ(model->nodes[0].name, read);
  }
}

// Bytes spoiled anywhere, header, JSON or binary data, give an error or a model, never a
// crash or a read outside the file.
TEST_F(ModelErrorTest, SpoiledBytesNeverCrash) {
  const std::string original = ReadAsset("models/char_reg_1.glb");
  // The fixed seed gives the same spoils on every run, so a failing round can be repeated. The
  // values are reduced with % because the standard fixes the engine's sequence but not that of its
  // distributions.
  std::mt19937 random(7);
  int loaded = 0;
  for (int round = 0; round < 300; ++round) {
    std::string bytes = original;
    // One to eight bytes are overwritten in each round.
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < flips; ++f) {
      // Half the spoils land in the JSON chunk near the start, where they matter most.
      const std::size_t span =
          round % 2 == 0 ? std::min<std::size_t>(bytes.size(), 4000) : bytes.size();
      // The asset must not be empty, or the remainder by span would divide by zero. The new byte
      // may happen to equal the old one, so a round can leave the file unchanged.
      bytes[random() % span] = static_cast<char>(random() % 256);
    }
    const std::string name = "spoiled_" + std::to_string(round) + ".glb";
    try {
      ModelCache::Get(Write(name, bytes));
      ++loaded;
    } catch (const ModelError& error) {
      EXPECT_NE(std::string(error.what()).find(name), std::string::npos);
    }
  }
  // Most spoils hit vertex data, which still reads as a model.
  EXPECT_GT(loaded, 0);
  // At least one round must be refused as well, so both outcomes are known to occur.
  EXPECT_LT(loaded, 300);
}

TEST_F(ModelErrorTest, RendererWithABadMeshLogsOnceAndSitsAtItsObject) {
  // The listener is in place before the renderer exists, so an error from any later step is
  // counted.
  LogLines errors(LogLevel::Error);
  GameObject& object = world.CreateObject("Prop");
  object.transform().SetPosition({1, 2, 3});
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh.model = AssetPath{"models/absent.glb"};
  renderer.mesh.meshIndex = 0;
  // Asking three times shows that the failure is remembered: if each call tried again and logged,
  // there would be three lines. Each call must still give an empty box at the object's position.
  for (int i = 0; i < 3; ++i) {
    const Bounds bounds = renderer.WorldBounds();
    EXPECT_EQ(bounds.center, glm::vec3(1, 2, 3));
    EXPECT_EQ(bounds.extents, glm::vec3(0.0f));
  }
  EXPECT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(renderer.SharedMesh(), nullptr);
}

}  // namespace
}  // namespace bonk::test
