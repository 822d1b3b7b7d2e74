/*
 * Assembles hammer meshes from simple coloured solids and returns them all under numbered names. A
 * model function starts an empty PartBuilder, calls AddHandle first because later heights are
 * measured from the top it returns, then adds the head and trim and ends with Take. Colour is
 * builder state: it applies to the pieces added after it until another replaces it, so the order
 * of Color and Add calls matters, also across the helpers. Hammers calls the model functions from
 * two ordered lists.
 */
#include "Hammers.h"

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "MeshOps.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {
namespace {

// How far the handle reaches below the origin. It keeps the origin, where the hand holds, inside
// the grip.
constexpr float kGripDrop = 0.14f;

// Callers fill this by position, so swapping fields of the same type would silently exchange
// length with radius or wood with grip. An empty {} takes the defaults.
struct Handle {
  float length = 0.95f;
  float radius = 0.035f;
  glm::vec4 wood = Hex(0x9C6B3C);
  glm::vec4 grip = Hex(0x3A2A1E);
};

// The handle with its grip wrap and end knob; returns the height of its top.
float AddHandle(PartBuilder& parts, const Handle& handle) {
  // The shaft is built around its own centre, so the shift makes it run from -0.14 to length -
  // 0.14. The default length of 0.95 puts the top at 0.81.
  parts.Color(handle.wood)
      .Add(Cylinder(handle.radius, handle.radius * 0.9f, handle.length, 6),
           Place({0, handle.length * 0.5f - kGripDrop, 0}));
  // Wider than the shaft so that it shows. It covers -0.13 to 0.13, and the knob below it keeps
  // this colour.
  parts.Color(handle.grip)
      .Add(Cylinder(handle.radius * 1.25f, handle.radius * 1.25f, 0.26f, 6), Place({0, 0.0f, 0}));
  parts.Add(Sphere(handle.radius * 1.6f, 6, 4), Place({0, -kGripDrop, 0}));
  return handle.length - kGripDrop;
}

// A cylinder lying along Z: the usual mallet head.
void AddDrum(PartBuilder& parts, float y, float radius, float length, int sides,
             const glm::vec4& color) {
  parts.Color(color).Add(Cylinder(radius, radius, length, sides), Place({0, y, 0}, {90, 0, 0}));
}

// Rings a drum made by AddDrum with the same y. The radius has to exceed the drum's for the bands
// to show: ToyHammer passes 0.145 over a drum of 0.14.
void AddBands(PartBuilder& parts, float y, float radius, float length, int count,
              const glm::vec4& color) {
  for (int i = 0; i < count; ++i) {
    // Centres each band in its own equal share of the length. With length 0.36 and count 3 the
    // bands sit at -0.12, 0 and 0.12, so none lies on the drum's edge.
    const float z =
        -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    parts.Color(color).Add(Cylinder(radius, radius, 0.04f, 8), Place({0, y, z}, {90, 0, 0}));
  }
}

// Sets spikes on a circle in the XY plane, facing sideways and up rather than along the striking
// axis. The colour stays set afterwards, and SpikedHammer uses that for its end spikes.
void AddSpikesAround(PartBuilder& parts, float y, float distance, int count, float size,
                     const glm::vec4& color) {
  parts.Color(color);
  for (int i = 0; i < count; ++i) {
    const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
    const float radians = glm::radians(angle);
    const glm::vec3 at(distance * std::cos(radians), y + distance * std::sin(radians), 0);
    // An unturned cone points up, so its turn is the angle less 90 degrees: at angle 0 it tips
    // over to +X, at 90 it stays upright. Place takes degrees, while the sine and cosine above
    // need radians.
    parts.Add(Cone(size * 0.4f, size, 4), Place(at, {0, 0, angle - 90.0f}));
  }
}

MeshData WoodenMallet() {
  PartBuilder parts;
  const float top = AddHandle(parts, {});
  // The drum reaches 0.04 below the handle's top, so the shaft ends inside the head and no gap
  // shows.
  AddDrum(parts, top + 0.08f, 0.12f, 0.34f, 8, Hex(0xC08A52));
  return parts.Take();
}

MeshData ClawHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.9f, 0.033f, Hex(0xC62828), Hex(0x212121)});
  const glm::vec4 steel = Hex(0x9EA7AF);
  parts.Color(steel).Add(Box({0.12f, 0.12f, 0.2f}), Place({0, top + 0.05f, 0.06f}));
  AddDrum(parts, top + 0.05f, 0.075f, 0.12f, 8, steel);
  // The claw. The negative turn about X lowers its far -Z end; it is still steel because AddDrum
  // set that colour.
  parts.Add(Box({0.1f, 0.05f, 0.2f}), Place({0, top + 0.02f, -0.12f}, {-25, 0, 0}));
  return parts.Take();
}

MeshData Sledgehammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.1f, 0.04f, Hex(0xB5834D), Hex(0x2E2E2E)});
  parts.Color(Hex(0x5F6B73)).Add(Box({0.22f, 0.22f, 0.46f}), Place({0, top + 0.09f, 0}));
  // Collars 0.01 proud of the head on each side. They end at 0.225 while the head ends at 0.23,
  // which keeps the two end faces from coinciding.
  parts.Color(Hex(0x7D8A93)).Add(Box({0.24f, 0.24f, 0.05f}), Place({0, top + 0.09f, 0.2f}));
  parts.Add(Box({0.24f, 0.24f, 0.05f}), Place({0, top + 0.09f, -0.2f}));
  return parts.Take();
}

MeshData RubberMallet() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.85f, 0.035f, Hex(0xF2C811), Hex(0x1C1C1C)});
  AddDrum(parts, top + 0.09f, 0.13f, 0.3f, 10, Hex(0x222222));
  return parts.Take();
}

MeshData StoneHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.9f, 0.04f, Hex(0x7A5230), Hex(0xC9B38A)});
  // The scale stretches the ball along Z into a boulder about 0.22 deep and 0.14 high from its
  // centre.
  parts.Color(Hex(0x8C8C84))
      .Add(Sphere(0.17f, 7, 5), Place({0, top + 0.06f, 0}, {}, {0.9f, 0.8f, 1.3f}));
  parts.Color(Hex(0xC9B38A)).Add(Box({0.2f, 0.06f, 0.07f}), Place({0, top - 0.06f, 0}, {0, 0, 30}));
  return parts.Take();
}

MeshData ToyHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.85f, 0.04f, Hex(0xFFD23F), Hex(0xFFD23F)});
  AddDrum(parts, top + 0.1f, 0.14f, 0.36f, 10, Hex(0xEE4266));
  AddBands(parts, top + 0.1f, 0.145f, 0.36f, 3, Hex(0xFFD23F));
  return parts.Take();
}

MeshData StuddedHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.95f, 0.035f, Hex(0x6D4C41), Hex(0x3E2723)});
  const glm::vec4 steel = Hex(0xB0BEC5);
  parts.Color(steel).Add(Box({0.18f, 0.18f, 0.32f}), Place({0, top + 0.08f, 0}));
  // The head's faces are at z = 0.16 and -0.16. A stud 0.06 tall centred at 0.19 therefore has its
  // base exactly on the face, and the sign of z also turns its point outwards.
  for (const float z : {-1.0f, 1.0f}) {
    for (const glm::vec2 at : {glm::vec2(-0.045f, -0.045f), glm::vec2(0.045f, -0.045f),
                               glm::vec2(-0.045f, 0.045f), glm::vec2(0.045f, 0.045f)}) {
      parts.Add(Cone(0.035f, 0.06f, 4),
                Place({at.x, top + 0.08f + at.y, z * 0.19f}, {z * 90.0f, 0, 0}));
    }
  }
  return parts.Take();
}

MeshData Gavel() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.8f, 0.03f, Hex(0x4E2A14), Hex(0x4E2A14)});
  AddDrum(parts, top + 0.08f, 0.11f, 0.34f, 10, Hex(0x5D3317));
  // The bands are spread over 0.3 instead of the drum's 0.34, which draws them inwards to z =
  // -0.075 and 0.075.
  AddBands(parts, top + 0.08f, 0.118f, 0.3f, 2, Hex(0xD4A017));
  return parts.Take();
}

MeshData OctagonHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.95f, 0.035f, Hex(0x37474F), Hex(0x1565C0)});
  AddDrum(parts, top + 0.08f, 0.12f, 0.38f, 8, Hex(0x1E88E5));
  AddBands(parts, top + 0.08f, 0.128f, 0.38f, 2, Hex(0xCFD8DC));
  return parts.Take();
}

MeshData GoldenWarHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.1f, 0.04f, Hex(0xFFC107), Hex(0x8E0000)});
  const glm::vec4 gold = Hex(0xFFC83D);
  parts.Color(gold).Add(Box({0.22f, 0.24f, 0.44f}), Place({0, top + 0.1f, 0}));
  // The head's upper side is at top + 0.22, which is where this spike's base rests.
  parts.Add(Cone(0.06f, 0.2f, 4), Place({0, top + 0.32f, 0}));
  parts.Color(Hex(0xE0115F)).Add(Octahedron(0.06f), Place({0.12f, top + 0.1f, 0}));
  // Takes the same placement as the Add before it, so a gem that is moved has to be changed in
  // both calls.
  parts.AddMirrored(Octahedron(0.06f), Place({0.12f, top + 0.1f, 0}));
  parts.Color(Hex(0x00C2FF)).Add(Octahedron(0.045f), Place({0, top + 0.1f, 0.23f}));
  parts.Add(Octahedron(0.045f), Place({0, top + 0.1f, -0.23f}));
  return parts.Take();
}

MeshData ThunderHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.0f, 0.04f, Hex(0x9E9E9E), Hex(0x6D4C41)});
  parts.Color(Hex(0xB0BEC5)).Add(Box({0.24f, 0.22f, 0.42f}), Place({0, top + 0.09f, 0}));
  const glm::vec4 bolt = Hex(0xFFF176);
  // Two bars tilted opposite ways form a zigzag on each side. The head's side is at 0.12 and the
  // bars reach 0.135, so they stand out by 0.015.
  for (const float x : {-1.0f, 1.0f}) {
    parts.Color(bolt).Add(Box({0.02f, 0.14f, 0.05f}),
                          Place({0.125f * x, top + 0.13f, 0.03f}, {25, 0, 0}));
    parts.Add(Box({0.02f, 0.14f, 0.05f}), Place({0.125f * x, top + 0.04f, -0.02f}, {-25, 0, 0}));
  }
  parts.Color(Lighter(bolt, 0.4f)).Add(Sphere(0.05f, 6, 4), Place({0, top + 0.23f, 0}));
  return parts.Take();
}

MeshData CrystalHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.0f, 0.035f, Hex(0xE0F7FA), Hex(0x4DD0E1)});
  const glm::vec4 ice = Hex(0x80DEEA);
  // The two crystals are longer than their 0.12 offset from the middle, so they run into each
  // other and form one head.
  parts.Color(ice).Add(Octahedron(0.2f),
                       Place({0, top + 0.1f, 0.12f}, {90, 0, 0}, {0.8f, 1.3f, 0.8f}));
  parts.Add(Octahedron(0.2f), Place({0, top + 0.1f, -0.12f}, {90, 0, 0}, {0.8f, 1.3f, 0.8f}));
  parts.Color(Lighter(ice, 0.6f)).Add(Octahedron(0.08f), Place({0, top + 0.3f, 0}));
  return parts.Take();
}

MeshData FireHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.0f, 0.04f, Hex(0x3E2723), Hex(0xBF360C)});
  AddDrum(parts, top + 0.1f, 0.14f, 0.4f, 8, Hex(0xD84315));
  const glm::vec4 flame = Hex(0xFFB300);
  for (int i = 0; i < 5; ++i) {
    const float z = -0.16f + 0.08f * static_cast<float>(i);
    // Flames alternate between 0.12 and 0.18. Adding half the height keeps every base at top +
    // 0.22, sunk 0.02 into the drum, so a height can change without lifting a flame off.
    const float height = 0.12f + 0.06f * static_cast<float>(i % 2);
    parts.Color(i % 2 == 0 ? flame : Hex(0xFF6F00))
        .Add(Cone(0.05f, height, 5), Place({0, top + 0.24f + height * 0.5f - 0.02f, z}));
  }
  return parts.Take();
}

MeshData SpikedHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.05f, 0.04f, Hex(0x424242), Hex(0x880E4F)});
  const float centre = top + 0.14f;
  parts.Color(Hex(0x546E7A)).Add(Sphere(0.16f, 8, 6), Place({0, centre, 0}));
  AddSpikesAround(parts, centre, 0.17f, 8, 0.12f, Hex(0xECEFF1));
  // Closes the gaps the ring of spikes leaves at the two striking ends. The bases are at 0.14,
  // inside the ball's radius of 0.16.
  parts.Add(Cone(0.05f, 0.12f, 4), Place({0, centre, 0.2f}, {90, 0, 0}));
  parts.Add(Cone(0.05f, 0.12f, 4), Place({0, centre, -0.2f}, {-90, 0, 0}));
  return parts.Take();
}

MeshData RoyalHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.05f, 0.035f, Hex(0xFFD54F), Hex(0x6A1B9A)});
  AddDrum(parts, top + 0.1f, 0.13f, 0.38f, 8, Hex(0x7B1FA2));
  AddBands(parts, top + 0.1f, 0.138f, 0.38f, 2, Hex(0xFFD54F));
  const glm::vec4 gold = Hex(0xFFD54F);
  parts.Color(gold).Add(Ring(0.08f, 0.03f, 0.06f, 6), Place({0, top + 0.25f, 0}));
  for (int i = 0; i < 5; ++i) {
    // Five points 72 degrees apart, in radians because the angle only feeds sine and cosine.
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
    parts.Add(Cone(0.025f, 0.08f, 4),
              Place({0.08f * std::cos(angle), top + 0.31f, 0.08f * std::sin(angle)}));
  }
  parts.Color(Hex(0xE0115F)).Add(Octahedron(0.04f), Place({0, top + 0.3f, 0}));
  return parts.Take();
}

MeshData SkullHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.0f, 0.04f, Hex(0x212121), Hex(0x4A148C)});
  const float y = top + 0.11f;
  parts.Color(Hex(0xF5F0E1)).Add(Box({0.26f, 0.24f, 0.4f}), Place({0, y, 0}));
  parts.Color(Hex(0x111111));
  // Draws the face on both striking ends. The features are 0.02 thick and centred on the surface
  // at 0.2, so half of that stands out.
  for (const float z : {-1.0f, 1.0f}) {
    parts.Add(Box({0.07f, 0.07f, 0.02f}), Place({0.06f, y + 0.04f, z * 0.2f}));
    parts.AddMirrored(Box({0.07f, 0.07f, 0.02f}), Place({0.06f, y + 0.04f, z * 0.2f}));
    parts.Add(Box({0.12f, 0.03f, 0.02f}), Place({0, y - 0.06f, z * 0.2f}));
  }
  parts.Color(Hex(0xB388FF)).Add(Octahedron(0.05f), Place({0, y + 0.16f, 0}));
  return parts.Take();
}

MeshData CandyHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {0.95f, 0.04f, Hex(0xFFFFFF), Hex(0xFF4081)});
  const float y = top + 0.1f;
  for (int i = 0; i < 6; ++i) {
    // Slices 0.08 thick at centres 0.08 apart, from -0.2 to 0.2, touch without gaps and make a
    // head 0.48 long in alternating colours.
    const float z = -0.24f + 0.08f * (static_cast<float>(i) + 0.5f);
    parts.Color(i % 2 == 0 ? Hex(0xFF4081) : Hex(0xFFFFFF))
        .Add(Cylinder(0.14f, 0.14f, 0.08f, 10), Place({0, y, z}, {90, 0, 0}));
  }
  parts.Color(Hex(0x80D8FF)).Add(Sphere(0.06f, 6, 4), Place({0, y + 0.17f, 0}));
  return parts.Take();
}

MeshData GalaxyHammer() {
  PartBuilder parts;
  const float top = AddHandle(parts, {1.1f, 0.04f, Hex(0x311B92), Hex(0x12005E)});
  const float y = top + 0.12f;
  AddDrum(parts, y, 0.14f, 0.26f, 8, Hex(0x1A0B3D));
  // The drum ends at 0.13, exactly where the cones' bases sit, so the head tapers to points at
  // 0.25 on both ends.
  parts.Color(Hex(0x4A148C)).Add(Cone(0.15f, 0.12f, 8), Place({0, y, 0.19f}, {90, 0, 0}));
  parts.Add(Cone(0.15f, 0.12f, 8), Place({0, y, -0.19f}, {-90, 0, 0}));
  // The turn about Z stands the flat ring upright in the YZ plane, around the head lengthwise.
  parts.Color(Hex(0xFF4FD8)).Add(Ring(0.22f, 0.03f, 0.03f, 10), Place({0, y, 0}, {0, 0, 90}));
  parts.Color(Hex(0xFFF59D));
  for (const glm::vec3 star : {glm::vec3(0.14f, 0.05f, 0.05f), glm::vec3(-0.14f, -0.03f, -0.06f),
                               glm::vec3(0.0f, 0.15f, -0.02f)}) {
    parts.Add(Octahedron(0.035f), Place({star.x, y + star.y, star.z}));
  }
  return parts.Take();
}

}  // namespace

// Names come from list positions counted from 1: StuddedHammer, at index 6, is hammer_reg_7.
// Append new hammers at the end, since inserting or reordering renames those that follow.
std::vector<HammerModel> Hammers() {
  const std::vector<std::function<MeshData()>> regular = {
      WoodenMallet, ClawHammer,    Sledgehammer, RubberMallet, StoneHammer,
      ToyHammer,    StuddedHammer, Gavel,        OctagonHammer};
  const std::vector<std::function<MeshData()>> epic = {
      GoldenWarHammer, ThunderHammer, CrystalHammer, FireHammer,  SpikedHammer,
      RoyalHammer,     SkullHammer,   CandyHammer,   GalaxyHammer};
  std::vector<HammerModel> hammers;
  for (std::size_t i = 0; i < regular.size(); ++i) {
    hammers.push_back({"hammer_reg_" + std::to_string(i + 1), regular[i]()});
  }
  for (std::size_t i = 0; i < epic.size(); ++i) {
    hammers.push_back({"hammer_ep_" + std::to_string(i + 1), epic[i]()});
  }
  return hammers;
}

}  // namespace bonk::assetgen
