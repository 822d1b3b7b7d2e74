// Writes the game's generated assets into models/, sprites/ and sounds/ of one folder: eighteen
// characters sharing one rig and its clips, eighteen hammers, the arena floors, the breakable
// scenery piece by piece, the coin and the circle under a character; the UI's pictures and the
// items' portraits; the seven sound effects. Usage: assetgen <assets folder>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "CharacterClips.h"
#include "CharacterDesign.h"
#include "CharacterMesh.h"
#include "CharacterRig.h"
#include "Floors.h"
#include "GlbWriter.h"
#include "Hammers.h"
#include "Pickups.h"
#include "Scenery.h"
#include "Sounds.h"
#include "Sprites.h"

namespace {

// Call only once the file is written: the size is read back from disk, and file_size throws if the
// file is missing.
void Report(const std::filesystem::path& file, std::size_t triangles) {
  std::printf("%-22s %5zu triangles %7ju bytes\n", file.filename().string().c_str(), triangles,
              static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
}

// Takes the mesh by value so callers can move theirs in. The null rig and empty clip list make
// this the path for models that don't animate.
void WriteMesh(const std::string& meshName, bonk::assetgen::MeshData mesh,
               const std::filesystem::path& file) {
  bonk::assetgen::ModelFile model{meshName, std::move(mesh), nullptr, {}};
  bonk::assetgen::WriteGlb(model, file);
  // The count comes from model.mesh because the parameter was moved from above.
  Report(file, model.mesh.TriangleCount());
}

// Floors, coin and circle go straight into folder, which WriteModels has created by then; only the
// scenery subfolder is made here.
void WriteArena(const std::filesystem::path& folder) {
  using namespace bonk::assetgen;
  for (FloorModel& floor : Floors()) {
    WriteMesh("Floor", std::move(floor.mesh), folder / (floor.name + ".glb"));
  }
  std::filesystem::create_directories(folder / "scenery");
  for (SceneryKind& kind : SceneryKinds()) {
    // The kinds are not kept apart on disk: each piece is named by piece.name alone in one shared
    // folder, so two pieces with the same name would end up at the same path.
    for (SceneryPiece& piece : kind.pieces) {
      WriteMesh("Piece", std::move(piece.mesh), folder / "scenery" / (piece.name + ".glb"));
    }
  }
  WriteMesh("Coin", Coin(), folder / "coin.glb");
  WriteMesh("BaseCircle", BaseCircle(), folder / "base_circle.glb");
}

void WriteModels(const std::filesystem::path& folder) {
  using namespace bonk::assetgen;
  std::filesystem::create_directories(folder);
  // One rig serves every character. It is built first because the clips and each mesh are derived
  // from it, and it must outlive the loop since each ModelFile holds a pointer to it.
  const Rig rig = CharacterRig();
  const std::vector<Clip> clips = CharacterClips(rig);
  for (const CharacterDesign& design : CharacterDesigns()) {
    ModelFile model{"Body", CharacterMesh(design, rig), &rig, clips};
    const std::filesystem::path file = folder / (design.name + ".glb");
    WriteGlb(model, file);
    Report(file, model.mesh.TriangleCount());
  }
  for (HammerModel& hammer : Hammers()) {
    // Hammers carry neither rig nor clips, unlike the characters above. They share the characters'
    // folder, so a hammer and a character must not have the same name.
    ModelFile model{"Hammer", std::move(hammer.mesh), nullptr, {}};
    const std::filesystem::path file = folder / (hammer.name + ".glb");
    WriteGlb(model, file);
    Report(file, model.mesh.TriangleCount());
  }
  WriteArena(folder);
}

// Runs models, then sprites, then sounds. An exception stops the run there, leaving files already
// written in place and later groups untouched.
void WriteAll(const std::filesystem::path& folder) {
  WriteModels(folder / "models");
  const std::vector<std::filesystem::path> sprites =
      bonk::assetgen::WriteSprites(folder / "sprites");
  std::printf("%zu sprites\n", sprites.size());
  for (const std::filesystem::path& file : bonk::assetgen::WriteSounds(folder / "sounds")) {
    std::printf("%-22s %7ju bytes\n", file.filename().string().c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(file)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen <assets folder>\n");
    // Exit code 2 means wrong usage and 1 a failed run, so a calling script can tell them apart.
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
