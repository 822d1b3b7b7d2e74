/*
 * Renders the UI sprites and the shop's item pictures to PNG files and collects their paths.
 * WriteSprites paints the UI table first, then WriteItems adds the characters and hammers to the
 * same list. A picture that cannot be written throws, which ends the run and leaves the earlier
 * files in place.
 */
#include "Sprites.h"

#include "CharacterDesign.h"
#include "CharacterMesh.h"
#include "CharacterRig.h"
#include "Hammers.h"
#include "MeshPortrait.h"
#include "UiSprites.h"

namespace bonk::assetgen {
namespace {

constexpr int kItemSize = 256;

// A sticker: the model ringed in white, then in a thin dark line, so it reads on any cell.
SpriteCanvas ItemPicture(const MeshData& mesh, const PortraitView& view) {
  SpriteCanvas picture = MeshPortrait(mesh, view, kItemSize);
  picture.Outline(5.0f, glm::vec4(1.0f));
  // This outline grows from the alpha that already includes the white ring, so it shows only
  // outside it, to about 7.5 pixels from the model.
  picture.Outline(2.5f, glm::vec4(0.15f, 0.18f, 0.22f, 1.0f));
  // Has to follow the outlines: Outline rebuilds the picture on a fresh canvas, which would
  // discard colours bled earlier.
  picture.BleedEdges();
  return picture;
}

void WriteItems(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files) {
  std::filesystem::create_directories(folder);
  const Rig rig = CharacterRig();
  const PortraitView character{
      .yaw = 20.0f, .pitch = 8.0f, .roll = 0.0f, .margin = 0.04f, .keepTop = 0.6f};
  for (const CharacterDesign& design : CharacterDesigns()) {
    files.push_back(folder / (design.name + ".png"));
    ItemPicture(CharacterMesh(design, rig), character).WritePng(files.back());
  }
  // From the side, leaning like a hammer about to strike.
  const PortraitView hammer{.yaw = 90.0f, .pitch = 0.0f, .roll = 35.0f, .margin = 0.06f};
  for (const HammerModel& model : Hammers()) {
    files.push_back(folder / (model.name + ".png"));
    ItemPicture(model.mesh, hammer).WritePng(files.back());
  }
}

}  // namespace

std::vector<std::filesystem::path> WriteSprites(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::vector<std::filesystem::path> files;
  for (const UiSprite& sprite : UiSprites()) {
    files.push_back(folder / (sprite.name + ".png"));
    // Painted and written one at a time, so the pictures are not all held in memory.
    sprite.paint().WritePng(files.back());
  }
  WriteItems(folder / "items", files);
  return files;
}

}  // namespace bonk::assetgen
