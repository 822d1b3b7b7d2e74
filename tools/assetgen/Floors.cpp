/*
 * Builds the arena floors from a shared recipe: a tiled top, a ring of wall segments, and
 * decorations standing on that wall. Each FloorLook supplies the colours, a function that picks a
 * tile colour, and a function that adds the decorations; Floors runs the recipe once per look.
 * Tiles are laid out by kTileSectors, while the wall and its decorations follow kArenaSides, so
 * the two rings of corners are independent.
 */
#include "Floors.h"

#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "ArenaLayout.h"
#include "MeshOps.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {
namespace {

// The floor's top is tiled in rings of this width, each cut into sectors, out to the wall.
constexpr float kTileWidth = 7.5f;
// The meadow's alternating sectors and the snow's groups of four both meet cleanly where the
// circle closes because this is a multiple of eight.
constexpr int kTileSectors = 32;

// pattern must return a valid index into tiles, as AddTop uses it unchecked.
struct FloorLook {
  std::string name;
  std::vector<glm::vec4> tiles;
  // Which tile colour a ring and sector get.
  std::function<std::size_t(int ring, int sector)> pattern;
  glm::vec4 wall;
  glm::vec4 wallTop;
  std::function<void(PartBuilder&)> decorate;
};

// Callers pass corner + 1 without wrapping: when corner equals corners the angle is a full turn,
// which lands back on corner 0 but for rounding.
glm::vec3 OnCircle(float radius, int corner, int corners, float y) {
  const float angle =
      glm::two_pi<float>() * static_cast<float>(corner) / static_cast<float>(corners);
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

glm::vec3 OnEdge(float radius, int corner, float y) {
  return OnCircle(radius, corner, kArenaSides, y);
}

// Radii of the tile rings, from the centre to under the wall.
std::vector<float> RingRadii() {
  std::vector<float> radii;
  // Stops a unit short of the wall so the last ring is never a thin sliver. Were the wall at 31,
  // the radii would be 0, 7.5, 15, 22.5 and 31: the last ring grows to 8.5 instead of leaving one
  // 1 wide.
  for (float r = 0.0f; r < kWallInnerRadius - 1.0f; r += kTileWidth) {
    radii.push_back(r);
  }
  radii.push_back(kWallInnerRadius);
  return radii;
}

// Where the middle of a wall segment is, on top of the wall.
glm::vec3 OnWall(int segment, float lift) {
  // The half step aims between two corners of the segment; the radius is midway between the wall's
  // inner and outer corners.
  const float angle = glm::two_pi<float>() * (static_cast<float>(segment) + 0.5f) / kArenaSides;
  const float radius = (kWallInnerRadius + kFloorRadius) * 0.5f;
  return {radius * std::cos(angle), kWallHeight + lift, radius * std::sin(angle)};
}

// Each tile is its own small mesh so that it can be painted in one flat colour before joining the
// floor. The last point given with a face lies one unit beneath it, on the solid side.
void AddTop(MeshData& mesh, const FloorLook& look) {
  const glm::vec3 below(0.0f, -1.0f, 0.0f);
  const std::vector<float> radii = RingRadii();
  for (std::size_t ring = 0; ring + 1 < radii.size(); ++ring) {
    const float inner = radii[ring];
    const float outer = radii[ring + 1];
    for (int sector = 0; sector < kTileSectors; ++sector) {
      MeshData tile;
      const glm::vec3 a = OnCircle(outer, sector, kTileSectors, 0.0f);
      const glm::vec3 b = OnCircle(outer, sector + 1, kTileSectors, 0.0f);
      // The first ring starts at radius 0, where both inner corners would fall on the centre, so
      // its tiles are triangles.
      if (inner <= 0.0f) {
        tile.AddTriangle(glm::vec3(0.0f), a, b, (a + b) / 3.0f + below);
      } else {
        const glm::vec3 c = OnCircle(inner, sector + 1, kTileSectors, 0.0f);
        const glm::vec3 d = OnCircle(inner, sector, kTileSectors, 0.0f);
        tile.AddQuad(a, b, c, d, (a + c) * 0.5f + below);
      }
      const std::size_t colour = look.pattern(static_cast<int>(ring), sector);
      Append(mesh, Painted(std::move(tile), look.tiles[colour]));
    }
  }
}

// The wall's inner face and top, and one outer face that runs down the floor's side too.
void AddWall(MeshData& mesh, const FloorLook& look) {
  for (int s = 0; s < kArenaSides; ++s) {
    // A negative lift of half the height puts this point inside the wall, behind all three faces
    // built below.
    const glm::vec3 middle = OnWall(s, -kWallHeight * 0.5f);
    MeshData sides;
    sides.AddQuad(OnEdge(kWallInnerRadius, s, 0.0f), OnEdge(kWallInnerRadius, s + 1, 0.0f),
                  OnEdge(kWallInnerRadius, s + 1, kWallHeight),
                  OnEdge(kWallInnerRadius, s, kWallHeight), middle);
    // Starts below the floor's top, at -kFloorThickness, so one quad covers the outside of both
    // floor and wall.
    sides.AddQuad(
        OnEdge(kFloorRadius, s, -kFloorThickness), OnEdge(kFloorRadius, s + 1, -kFloorThickness),
        OnEdge(kFloorRadius, s + 1, kWallHeight), OnEdge(kFloorRadius, s, kWallHeight), middle);
    Append(mesh, Painted(std::move(sides), look.wall));
    MeshData top;
    top.AddQuad(
        OnEdge(kWallInnerRadius, s, kWallHeight), OnEdge(kWallInnerRadius, s + 1, kWallHeight),
        OnEdge(kFloorRadius, s + 1, kWallHeight), OnEdge(kFloorRadius, s, kWallHeight), middle);
    Append(mesh, Painted(std::move(top), look.wallTop));
  }
}

void Bushes(PartBuilder& parts) {
  const std::array<glm::vec4, 3> greens = {Hex(0x2E7D32), Hex(0x43A047), Hex(0x1B5E20)};
  const std::array<glm::vec4, 3> flowers = {Hex(0xFF4081), Hex(0xFFEB3B), Hex(0xFFFFFF)};
  // A bush on every second segment; halving s counts the bushes, so greens and flowers each
  // advance by one per bush.
  for (int s = 0; s < kArenaSides; s += 2) {
    const auto i = static_cast<std::size_t>(s / 2);
    parts.Color(greens[i % greens.size()]).Add(Sphere(1.0f, 5, 3), Place(OnWall(s, 0.5f)));
    parts.Color(flowers[i % flowers.size()]).Add(Octahedron(0.3f), Place(OnWall(s, 1.35f)));
  }
}

void Rocks(PartBuilder& parts) {
  const std::array<glm::vec4, 3> stones = {Hex(0xA1887F), Hex(0x8D6E63), Hex(0xBCAAA4)};
  for (int s = 0; s < kArenaSides; ++s) {
    const auto i = static_cast<std::size_t>(s);
    // Sizes run 0.6, 0.85, 1.1 and repeat. The colours repeat in threes as well, so each stone
    // colour keeps one size.
    const float size = 0.6f + 0.25f * static_cast<float>(i % 3);
    parts.Color(stones[i % stones.size()])
        .Add(Octahedron(size), Place(OnWall(s, size * 0.5f), {0, 30.0f * static_cast<float>(s), 0},
                                     {1.2f, 0.8f, 1.0f}));
  }
  const glm::vec4 cactus = Hex(0x558B2F);
  // Segments 3, 9, 15 and so on already hold a rock of the smallest size, so each cactus rises out
  // of one. Lifting by half of 2.2 stands it on the wall.
  for (int s = 3; s < kArenaSides; s += 6) {
    parts.Color(cactus).Add(Cylinder(0.3f, 0.25f, 2.2f, 5), Place(OnWall(s, 1.1f)));
  }
}

void IceSpikes(PartBuilder& parts) {
  const std::array<glm::vec4, 3> ice = {Hex(0x81D4FA), Hex(0xB3E5FC), Hex(0x4FC3F7)};
  for (int s = 0; s < kArenaSides; ++s) {
    const auto i = static_cast<std::size_t>(s);
    // Heights run 1.2, 1.7, 2.2 and repeat; the lift of half the height keeps each base on the
    // wall's top.
    const float height = 1.2f + 0.5f * static_cast<float>(i % 3);
    parts.Color(ice[i % ice.size()]).Add(Cone(0.45f, height, 5), Place(OnWall(s, height * 0.5f)));
  }
}

std::vector<FloorLook> Looks() {
  return {
      {"floor_meadow",
       {Hex(0x7CB342), Hex(0x8BC34A), Hex(0x689F38)},
       [](int ring, int sector) {
         // The centre takes the third colour; further out the first two alternate as a
         // checkerboard.
         return ring == 0 ? std::size_t{2} : static_cast<std::size_t>((ring + sector) % 2);
       },
       Hex(0x8D6E63),
       Hex(0x6D4C41),
       Bushes},
      {"floor_desert",
       {Hex(0xF4D58D), Hex(0xE9C46A), Hex(0xE0A458)},
       // Dune stripes that zigzag round the floor.
       [](int ring, int sector) { return static_cast<std::size_t>((ring + sector / 4) % 3); },
       Hex(0xD08C60),
       Hex(0xB5654A),
       Rocks},
      {"floor_snow",
       {Hex(0xF5FAFF), Hex(0xDCEEFB), Hex(0xA7D8F5)},
       [](int ring, int sector) {
         // Dividing first makes bigger patches, four sectors wide. Ring 1 stands alone beside the
         // centre, then rings pair up: 2 with 3, 4 with 5.
         return ring == 0 ? std::size_t{2} : static_cast<std::size_t>((ring / 2 + sector / 4) % 2);
       },
       Hex(0x90A4AE),
       Hex(0xECEFF1),
       IceSpikes},
  };
}

}  // namespace

std::vector<FloorModel> Floors() {
  std::vector<FloorModel> floors;
  for (const FloorLook& look : Looks()) {
    MeshData mesh;
    AddTop(mesh, look);
    AddWall(mesh, look);
    // Decorations get a fresh builder for each floor, so nothing carries over from one look to the
    // next.
    PartBuilder decor;
    look.decorate(decor);
    Append(mesh, decor.Mesh());
    floors.push_back({look.name, std::move(mesh)});
  }
  return floors;
}

}  // namespace bonk::assetgen
