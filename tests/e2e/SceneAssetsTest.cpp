// Every asset the shipped game scene names is there after a build, whether generated (models,
// sprites, sounds) or kept in the source tree (fonts), and each is a file of the kind its
// loader reads.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameScene.h"
#include "platform/render/AssetPaths.h"

namespace bonk::test {
namespace {

// Pulls every quoted "asset:" name out of the scene's JSON files, resolves it through AssetPaths
// and checks the size and header of the file found. Names travel from GameSceneFiles through
// NamedAssets into a set, so an asset used many times is checked and counted once. ReadAll serves
// both the scene text and the asset bytes; a file that cannot be opened yields an empty string,
// which the size check in ExpectReadable then rejects. The FreshRun must exist before the first
// lookup, since it opens the asset folders.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scene file and every file it may include.
std::vector<std::filesystem::path> GameSceneFiles() {
  std::vector<std::filesystem::path> files{kShippedScene};
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(kShippedScene.parent_path() / "game")) {
    if (entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  return files;
}

std::set<std::string> NamedAssets() {
  // The scan works on raw text, not parsed JSON, so a name inside a comment counts too.
  const std::regex asset("\"asset:([^\"]+)\"");
  std::set<std::string> named;
  for (const std::filesystem::path& file : GameSceneFiles()) {
    const std::string text = ReadAll(file);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), asset);
         it != std::sregex_iterator(); ++it) {
      named.insert((*it)[1].str());
    }
  }
  return named;
}

std::uint32_t Le(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    // Goes from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. Without the
    // unsigned cast a byte such as AC could sign-extend and spoil the upper bits.
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

void ExpectReadable(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  const std::string bytes = ReadAll(file);
  // Keeps the fixed offsets below in range, the last read ending at byte 36. A failure leaves only
  // this helper, so the caller goes on to the next asset.
  ASSERT_GT(bytes.size(), 44u);
  if (extension == ".png") {
    int width = 0;
    int height = 0;
    int channels = 0;
    ASSERT_EQ(stbi_info(file.string().c_str(), &width, &height, &channels), 1);
    EXPECT_EQ(channels, 4) << "sprites carry transparency";
    EXPECT_GE(std::min(width, height), 32);
    EXPECT_LE(std::max(width, height), 1024);
  } else if (extension == ".glb") {
    EXPECT_EQ(bytes.substr(0, 4), "glTF");
  } else if (extension == ".wav") {
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(bytes, 20, 2), 1u) << "PCM";
    EXPECT_EQ(Le(bytes, 22, 2), 1u) << "mono";
    EXPECT_EQ(Le(bytes, 24, 4), 44100u);
    EXPECT_EQ(Le(bytes, 34, 2), 16u);
  } else {
    EXPECT_EQ(extension, ".ttf") << "a kind of asset this test does not know";
  }
}

TEST(SceneAssetsTest, EveryAssetTheGameSceneNamesIsThereAndReadable) {
  FreshRun run(1);
  const std::set<std::string> named = NamedAssets();
  std::map<std::string, int> perFolder;
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    const std::optional<std::filesystem::path> file = AssetPaths::Find(AssetPath{path});
    ASSERT_TRUE(file) << "missing from the generated and the source assets";
    ExpectReadable(*file);
    ++perFolder[path.substr(0, path.find('/'))];
  }
  EXPECT_GE(perFolder["models"], 36 + 36) << "characters, hammers and scenery";
  EXPECT_GE(perFolder["sprites"], 20 + 36) << "the UI's pictures and the items' portraits";
  EXPECT_EQ(perFolder["sounds"], 7);
  EXPECT_EQ(perFolder["fonts"], 1);
  // The lookups above insert any key they miss, so this line only rules out a fifth folder; the
  // counts show that the four are filled.
  EXPECT_EQ(perFolder.size(), 4u);
}

}  // namespace
}  // namespace bonk::test
