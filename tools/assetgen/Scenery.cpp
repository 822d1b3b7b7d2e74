/*
 * Builds the breakable objects as lists of separately coloured pieces. Each kind function feeds
 * shapes to a KindBuilder, which shades and names them and stores them beside their offsets. The
 * meshes stay centred on their pieces, so the offset is never baked into the corners. SceneryKinds
 * gathers the finished kinds in a fixed order.
 */
#include "Scenery.h"

#include <array>
#include <utility>

#include "MeshOps.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {
namespace {

// Faces looking up catch the light: a lighter tone there reads as a top even when flat shaded.
MeshData Shaded(MeshData mesh, const glm::vec4& color) {
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    // A normal's y above 0.5 means the face tilts less than 60 degrees from straight up. This
    // replaces whatever colour the shape had.
    mesh.colors[v] = mesh.normals[v].y > 0.5f ? Lighter(color, 0.18f) : color;
  }
  return mesh;
}

// A rock: a diamond whose six tips sit on the axes at their own distances, so it stays convex.
MeshData Boulder(const glm::vec3& plus, const glm::vec3& minus) {
  MeshData mesh;
  const glm::vec3 centre(0.0f);
  // The tips go round in order, so neighbours in the list share an edge. The minus distances are
  // given as positive numbers and negated here; both vectors must be positive to keep the centre
  // inside.
  const std::array<glm::vec3, 4> around = {glm::vec3(plus.x, 0, 0), glm::vec3(0, 0, plus.z),
                                           glm::vec3(-minus.x, 0, 0), glm::vec3(0, 0, -minus.z)};
  const glm::vec3 up(0.0f, plus.y, 0.0f);
  const glm::vec3 down(0.0f, -minus.y, 0.0f);
  for (std::size_t i = 0; i < around.size(); ++i) {
    const glm::vec3& a = around[i];
    const glm::vec3& b = around[(i + 1) % around.size()];
    mesh.AddTriangle(a, b, up, centre);
    mesh.AddTriangle(a, b, down, centre);
  }
  return mesh;
}

// Collects the pieces of one kind. Take moves the result out, so it has to be the last call.
class KindBuilder {
 public:
  explicit KindBuilder(std::string name) { kind_.name = std::move(name); }

  KindBuilder& Piece(const glm::vec3& offset, MeshData shape, const glm::vec4& color) {
    // The count before adding is the piece's index: the first crate piece is crate_0. Reordering
    // the Piece calls therefore renames pieces.
    const std::string name = kind_.name + "_" + std::to_string(kind_.pieces.size());
    kind_.pieces.push_back({name, offset, Shaded(std::move(shape), color)});
    return *this;
  }

  SceneryKind Take() { return std::move(kind_); }

 private:
  SceneryKind kind_;
};

// Bakes a rotation into the mesh, because a piece stores an offset but no turn.
MeshData Turned(MeshData shape, const glm::vec3& eulerDegrees) {
  return Transformed(std::move(shape), Place(glm::vec3(0.0f), eulerDegrees));
}

// The floor fills y from 0 to 0.12, the walls 0.12 to 1.08 and the lid 1.08 to 1.2. The front and
// back are 0.96 wide to fit between the side walls, whose inner faces are at x = -0.48 and 0.48.
SceneryKind Crate() {
  const glm::vec4 plank = Hex(0xC68642);
  const glm::vec4 side = Hex(0xB5732E);
  return KindBuilder("crate")
      .Piece({0, 0.06f, 0}, Box({1.2f, 0.12f, 1.2f}), plank)
      .Piece({0, 1.14f, 0}, Box({1.2f, 0.12f, 1.2f}), Hex(0xD9A066))
      .Piece({-0.54f, 0.6f, 0}, Box({0.12f, 0.96f, 1.2f}), side)
      .Piece({0.54f, 0.6f, 0}, Box({0.12f, 0.96f, 1.2f}), side)
      .Piece({0, 0.6f, 0.54f}, Box({0.96f, 0.96f, 0.12f}), plank)
      .Piece({0, 0.6f, -0.54f}, Box({0.96f, 0.96f, 0.12f}), plank)
      .Take();
}

// Three stacked rings meet at y = 0.45 and 0.85, with radius 0.5 on both sides of each seam, so
// the outline has no step.
SceneryKind Barrel() {
  const glm::vec4 red = Hex(0xE53935);
  return KindBuilder("barrel")
      .Piece({0, 0.225f, 0}, Cylinder(0.44f, 0.5f, 0.45f, 8), red)
      .Piece({0, 0.65f, 0}, Cylinder(0.5f, 0.5f, 0.4f, 8), Hex(0xFDD835))
      .Piece({0, 1.075f, 0}, Cylinder(0.5f, 0.44f, 0.45f, 8), red)
      .Take();
}

// The posts' front faces and the rails' backs are both at z = 0.09, so the pieces touch without
// overlapping.
SceneryKind Fence() {
  const glm::vec4 post = Hex(0x1E88E5);
  const glm::vec4 rail = Hex(0xFAFAFA);
  return KindBuilder("fence")
      .Piece({-1.1f, 0.6f, 0}, Box({0.18f, 1.2f, 0.18f}), post)
      .Piece({0, 0.6f, 0}, Box({0.18f, 1.2f, 0.18f}), post)
      .Piece({1.1f, 0.6f, 0}, Box({0.18f, 1.2f, 0.18f}), post)
      .Piece({0, 0.4f, 0.13f}, Box({2.6f, 0.14f, 0.08f}), rail)
      .Piece({0, 0.9f, 0.13f}, Box({2.6f, 0.14f, 0.08f}), rail)
      .Take();
}

// The first three rocks are raised by exactly their lower tip's distance, so they stand on the
// ground. The fourth has its tip at 0.92 - 0.2 = 0.72, up among the peaks of the others.
SceneryKind Rocks() {
  return KindBuilder("rocks")
      .Piece({-0.4f, 0.45f, -0.1f}, Boulder({0.5f, 0.45f, 0.55f}, {0.55f, 0.45f, 0.5f}),
             Hex(0x9E9E9E))
      .Piece({0.45f, 0.35f, 0.1f}, Boulder({0.45f, 0.35f, 0.4f}, {0.4f, 0.35f, 0.45f}),
             Hex(0x78909C))
      .Piece({0.0f, 0.3f, 0.55f}, Boulder({0.35f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.25f}), Hex(0xB0BEC5))
      .Piece({0.1f, 0.92f, -0.05f}, Boulder({0.3f, 0.25f, 0.3f}, {0.35f, 0.2f, 0.3f}),
             Hex(0x8D8D8D))
      .Take();
}

SceneryKind Hay() {
  // Turning about Z lays the cylinder along X. At 0.9 long, with centres 0.92 apart, the two lower
  // bales leave a gap of 0.02.
  const MeshData bale = Turned(Cylinder(0.42f, 0.42f, 0.9f, 8), {0, 0, 90});
  return KindBuilder("hay")
      .Piece({-0.46f, 0.42f, 0}, bale, Hex(0xF9D56E))
      .Piece({0.46f, 0.42f, 0}, bale, Hex(0xEFC050))
      .Piece({0, 1.15f, 0}, bale, Hex(0xFFE082))
      .Take();
}

// The four-sided cone has its corners on the axes; 45 degrees about Y brings them over the block's
// corners. Its radius 0.44 then reaches 0.44 * 0.707 = 0.311 along each axis, matching the block's
// half width of 0.31.
SceneryKind Blocks() {
  const MeshData block = Box(glm::vec3(0.62f));
  return KindBuilder("blocks")
      .Piece({-0.33f, 0.31f, 0}, block, Hex(0xE53935))
      .Piece({0.33f, 0.31f, 0}, block, Hex(0x1E88E5))
      .Piece({0, 0.935f, 0}, block, Hex(0xFDD835))
      .Piece({0, 1.6f, 0}, Turned(Cone(0.44f, 0.7f, 4), {0, 45, 0}), Hex(0x43A047))
      .Take();
}

// The hat starts at 2.36 - 0.15 = 2.21, where the head's top is. The nose cone points up until 90
// degrees about X turn its tip to +Z.
SceneryKind Snowman() {
  const glm::vec4 snow = Hex(0xFAFAFA);
  return KindBuilder("snowman")
      .Piece({0, 0.5f, 0}, Sphere(0.5f, 6, 4), snow)
      .Piece({0, 1.34f, 0}, Sphere(0.36f, 6, 4), snow)
      .Piece({0, 1.96f, 0}, Sphere(0.25f, 6, 4), snow)
      .Piece({0, 2.36f, 0}, Cylinder(0.2f, 0.2f, 0.3f, 6), Hex(0x263238))
      .Piece({0, 1.96f, 0.37f}, Turned(Cone(0.06f, 0.3f, 4), {90, 0, 0}), Hex(0xFF7043))
      .Take();
}

// Each limb stands on its stub: on the left the stub ends at y = 0.9, where the limb begins. The
// right arm repeats this 0.2 higher, and the tip of the trunk at 1.8 carries the octahedron.
SceneryKind Cactus() {
  const glm::vec4 green = Hex(0x43A047);
  const glm::vec4 arm = Hex(0x66BB6A);
  const MeshData stub = Box({0.26f, 0.2f, 0.2f});
  const MeshData limb = Cylinder(0.13f, 0.11f, 0.6f, 6);
  return KindBuilder("cactus")
      .Piece({0, 0.9f, 0}, Cylinder(0.22f, 0.2f, 1.8f, 6), green)
      .Piece({-0.34f, 0.8f, 0}, stub, arm)
      .Piece({-0.45f, 1.2f, 0}, limb, arm)
      .Piece({0.34f, 1.0f, 0}, stub, arm)
      .Piece({0.45f, 1.4f, 0}, limb, arm)
      .Piece({0, 1.95f, 0}, Octahedron(0.15f), Hex(0xFF4081))
      .Take();
}

}  // namespace

std::vector<SceneryKind> SceneryKinds() {
  return {Crate(), Barrel(), Fence(), Rocks(), Hay(), Blocks(), Snowman(), Cactus()};
}

}  // namespace bonk::assetgen
