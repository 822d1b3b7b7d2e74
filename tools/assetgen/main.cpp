// Writes the game's generated models: eighteen characters sharing one rig and its clips, and
// eighteen hammers. Usage: assetgen <models folder>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "CharacterClips.h"
#include "CharacterDesign.h"
#include "CharacterMesh.h"
#include "CharacterRig.h"
#include "GlbWriter.h"
#include "Hammers.h"

namespace {

void Report(const std::filesystem::path& file, std::size_t triangles) {
  std::printf("%-22s %5zu triangles %7ju bytes\n", file.filename().string().c_str(), triangles,
              static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
}

void WriteAll(const std::filesystem::path& folder) {
  using namespace bonk::assetgen;
  std::filesystem::create_directories(folder);
  const Rig rig = CharacterRig();
  const std::vector<Clip> clips = CharacterClips(rig);
  for (const CharacterDesign& design : CharacterDesigns()) {
    ModelFile model{"Body", CharacterMesh(design, rig), &rig, clips};
    const std::filesystem::path file = folder / (design.name + ".glb");
    WriteGlb(model, file);
    Report(file, model.mesh.TriangleCount());
  }
  for (HammerModel& hammer : Hammers()) {
    ModelFile model{"Hammer", std::move(hammer.mesh), nullptr, {}};
    const std::filesystem::path file = folder / (hammer.name + ".glb");
    WriteGlb(model, file);
    Report(file, model.mesh.TriangleCount());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen <models folder>\n");
    return 2;
  }
  try {
    WriteAll(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "assetgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
