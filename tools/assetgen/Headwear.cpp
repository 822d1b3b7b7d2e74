// Hats, helmets and crowns, all riding on the head joint.
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "CharacterParts.h"
#include "Palette.h"
#include "Shapes.h"

namespace bonk::assetgen {
namespace {

// Points around a circle in the XZ plane, the first one straight ahead (+Z).
glm::vec3 Around(float radius, int index, int count, float y) {
  // Sine gives x and cosine gives z, the reverse of the usual order, so that index 0 lands in
  // front. Index 1 of 8 is 45 degrees round towards +X. The count must not be zero.
  const float angle = glm::two_pi<float>() * static_cast<float>(index) / static_cast<float>(count);
  return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// Shared by the plain, ice and star crowns. The ring gets as many sides as there are spikes, so
// its facets follow the spike count.
void SpikedCrown(PartBuilder& parts, float top, float radius, int spikes, float spikeHeight,
                 const glm::vec4& metal, const glm::vec4& gem, bool tallFront) {
  parts.Color(metal).Add(Ring(radius, 0.05f, 0.1f, spikes), Place({0, top - 0.02f, 0}));
  for (int i = 0; i < spikes; ++i) {
    // Index 0 is the front spike. For the ice crown it grows from 0.16 to 0.256, and since the
    // centre rises by half the height, every base stays at top + 0.03.
    const float height = (tallFront && i == 0) ? spikeHeight * 1.6f : spikeHeight;
    parts.Add(Cone(0.05f, height, 4),
              Place(Around(radius, i, spikes, top + 0.03f + height * 0.5f)));
  }
  // Index 0 puts the gem in front, and the extra 0.03 of radius brings it out of the ring.
  parts.Color(gem).Add(Octahedron(0.045f), Place(Around(radius + 0.03f, 0, spikes, top - 0.02f)));
}

void Cap(PartBuilder& parts, float top, const glm::vec4& color) {
  // Flattening leaves a half height of about 0.179 around a centre 0.17 below the top, so the cap
  // clears the head by less than 0.01. Changing either number alone can let the head poke through.
  parts.Color(color).Add(Sphere(0.255f, 10, 5), Place({0, top - 0.17f, 0}, {}, {1, 0.7f, 1}));
  parts.Add(Box({0.3f, 0.03f, 0.2f}), Place({0, top - 0.12f, 0.27f}, {-8, 0, 0}));
}

void HardHat(PartBuilder& parts, float top, const glm::vec4& color) {
  parts.Color(color).Add(Sphere(0.27f, 10, 5), Place({0, top - 0.14f, 0}, {}, {1, 0.75f, 1}));
  parts.Add(Cylinder(0.31f, 0.31f, 0.03f, 10), Place({0, top - 0.14f, 0.01f}));
  // The shell peaks at about top + 0.063 and this ridge reaches top + 0.09, so it stays visible
  // along the middle.
  parts.Color(Lighter(color, 0.4f)).Add(Box({0.05f, 0.06f, 0.5f}), Place({0, top + 0.06f, 0}));
}

// The brim radius also positions the cowboy flaps. The band has to be slightly wider than the
// tapering crown at its height, or it would vanish inside it.
void BrimmedHat(PartBuilder& parts, float top, const glm::vec4& color, float brim, bool cowboy) {
  parts.Color(color).Add(Cylinder(brim, brim, 0.03f, 10), Place({0, top - 0.06f, 0}));
  parts.Add(Cylinder(0.21f, 0.18f, 0.18f, 8), Place({0, top + 0.03f, 0}));
  parts.Color(cowboy ? Hex(0x2B1A0E) : Hex(0xB23A3A))
      .Add(Cylinder(0.215f, 0.21f, 0.04f, 8), Place({0, top - 0.03f, 0}));
  if (cowboy) {
    // The band changed the colour, so the hat's own is set again. The flaps sit 0.04 inside the
    // brim's edge, at 0.36 for a brim of 0.4, and lean outwards.
    parts.Color(color).Add(Box({0.06f, 0.14f, 0.4f}),
                           Place({brim - 0.04f, top + 0.0f, 0}, {0, 0, -35}));
    parts.AddMirrored(Box({0.06f, 0.14f, 0.4f}), Place({brim - 0.04f, top + 0.0f, 0}, {0, 0, -35}));
  }
}

void ChefHat(PartBuilder& parts, float top, const glm::vec4& color) {
  parts.Color(color).Add(Cylinder(0.2f, 0.21f, 0.2f, 8), Place({0, top + 0.02f, 0}));
  // The puff's underside is near top + 0.02 and the band's upper edge at top + 0.12, so the two
  // overlap.
  parts.Add(Sphere(0.26f, 8, 5), Place({0, top + 0.19f, 0}, {}, {1, 0.65f, 1}));
}

void Mohawk(PartBuilder& parts, float top, const glm::vec4& color) {
  parts.Color(color);
  for (int i = 0; i < 5; ++i) {
    const float z = 0.16f - 0.08f * static_cast<float>(i);
    const float height = 0.2f + 0.05f * static_cast<float>(i % 2);
    // Lifting by 0.35 of the height instead of half sinks the lower 15 percent into the head: 0.03
    // for a height of 0.2. The tilt leans the strips backwards.
    parts.Add(Box({0.06f, height, 0.07f}), Place({0, top + height * 0.35f, z}, {-15, 0, 0}));
  }
}

void PartyCone(PartBuilder& parts, float top, const glm::vec4& color, const glm::vec4& tuft) {
  parts.Color(color).Add(Cone(0.17f, 0.42f, 8), Place({0, top + 0.17f, 0}, {-8, 0, 0}));
  // Follows the tilted tip: half the cone's 0.42 turned by 8 degrees moves the tip back about
  // 0.03, to roughly top + 0.38. A new tilt or height needs a new tuft position.
  parts.Color(tuft).Add(Sphere(0.06f, 6, 4), Place({0, top + 0.4f, -0.03f}));
}

void Beanie(PartBuilder& parts, float top, const glm::vec4& color, const glm::vec4& pompom) {
  parts.Color(color).Add(Sphere(0.26f, 10, 5), Place({0, top - 0.12f, 0}, {}, {1, 0.75f, 1}));
  parts.Color(Lighter(color, 0.3f))
      .Add(Cylinder(0.255f, 0.255f, 0.06f, 10), Place({0, top - 0.12f, 0}));
  // Centred almost on the beanie's peak at top + 0.075, so about half of the pompom shows.
  parts.Color(pompom).Add(Sphere(0.07f, 6, 4), Place({0, top + 0.08f, 0}));
}

void Antenna(PartBuilder& parts, float top, const glm::vec4& tip) {
  parts.Color(Hex(0x5B6672)).Add(Cylinder(0.015f, 0.015f, 0.2f, 4), Place({0.08f, top + 0.1f, 0}));
  parts.Color(tip).Add(Sphere(0.045f, 6, 4), Place({0.08f, top + 0.22f, 0}));
  // Ear pieces in the rod's grey, set again because the tip changed the colour. They come in a
  // pair, while the rod stands on one side only.
  parts.Color(Hex(0x5B6672)).Add(Box({0.05f, 0.14f, 0.14f}), Place({0.23f, top - 0.2f, 0}));
  parts.AddMirrored(Box({0.05f, 0.14f, 0.14f}), Place({0.23f, top - 0.2f, 0}));
}

void KnightHelmet(PartBuilder& parts, float top, const glm::vec4& metal, const glm::vec4& plume) {
  parts.Color(metal).Add(Cylinder(0.27f, 0.26f, 0.34f, 10), Place({0, top - 0.19f, 0}));
  parts.Add(Sphere(0.26f, 10, 4), Place({0, top - 0.04f, 0}, {}, {1, 0.5f, 1}));
  parts.Color(Hex(0x1A1A1A)).Add(Box({0.34f, 0.04f, 0.05f}), Place({0, top - 0.17f, 0.255f}));
  parts.Color(plume);
  for (int i = 0; i < 3; ++i) {
    // The pieces step backwards from z = 0.08 to -0.14 while their tilt goes from -20 through 5 to
    // 30 degrees, which bends the plume over the dome.
    parts.Add(Box({0.05f, 0.1f, 0.12f}),
              Place({0, top + 0.07f, 0.08f - 0.11f * static_cast<float>(i)},
                    {-20.0f + 25.0f * static_cast<float>(i), 0, 0}));
  }
}

void VikingHelmet(PartBuilder& parts, float top, const glm::vec4& metal, const glm::vec4& horn) {
  parts.Color(metal).Add(Sphere(0.27f, 10, 5), Place({0, top - 0.12f, 0}, {}, {1, 0.8f, 1}));
  parts.Color(Hex(0x8A6A3A)).Add(Cylinder(0.275f, 0.275f, 0.05f, 10), Place({0, top - 0.13f, 0}));
  parts.Color(horn);
  // Leans 55 degrees outwards. The base ends up near x = 0.2, inside the shell's 0.27, so no gap
  // opens at the root.
  parts.Add(Cone(0.06f, 0.22f, 6), Place({0.29f, top - 0.02f, 0}, {0, 0, -55}));
  parts.AddMirrored(Cone(0.06f, 0.22f, 6), Place({0.29f, top - 0.02f, 0}, {0, 0, -55}));
}

void Headband(PartBuilder& parts, float top, const glm::vec4& color) {
  parts.Color(color).Add(Cylinder(0.245f, 0.245f, 0.06f, 10), Place({0, top - 0.16f, 0}));
  // The two tails differ in length, height and angle, so they are placed one by one instead of
  // mirrored. Both start near z = -0.22, inside the band.
  parts.Add(Box({0.05f, 0.04f, 0.22f}), Place({0.05f, top - 0.2f, -0.32f}, {25, 15, 0}));
  parts.Add(Box({0.05f, 0.04f, 0.2f}), Place({-0.05f, top - 0.22f, -0.3f}, {35, -15, 0}));
}

void Headdress(PartBuilder& parts, float top, const glm::vec4& gold, const glm::vec4& blue) {
  parts.Color(gold).Add(Cylinder(0.25f, 0.245f, 0.12f, 10), Place({0, top - 0.1f, 0}));
  for (int i = 0; i < 4; ++i) {
    const glm::vec4& stripe = i % 2 == 0 ? blue : gold;
    // Each stripe is 0.09 high and one step lower than the last, so they hang without gaps. Blue
    // comes first to stand out from the gold band above.
    const float y = top - 0.22f - 0.09f * static_cast<float>(i);
    parts.Color(stripe).Add(Box({0.06f, 0.09f, 0.22f}), Place({0.25f, y, -0.02f}));
    parts.AddMirrored(Box({0.06f, 0.09f, 0.22f}), Place({0.25f, y, -0.02f}));
  }
  parts.Color(blue).Add(Cone(0.04f, 0.12f, 4), Place({0, top + 0.02f, 0.24f}));
}

void Halo(PartBuilder& parts, float top, const glm::vec4& glow) {
  // Touches nothing: even its lowered back edge stays well above the head.
  parts.Color(glow).Add(Ring(0.2f, 0.05f, 0.03f, 10), Place({0, top + 0.14f, 0}, {-10, 0, 0}));
}

void Horns(PartBuilder& parts, float top, const glm::vec4& color, const glm::vec4& tip) {
  parts.Color(color);
  // The lower piece leans out and narrows to 0.045, the radius of the tip's base. The tip leans
  // back in, and they meet near top + 0.08, so move them together.
  parts.Add(Cylinder(0.06f, 0.045f, 0.14f, 6), Place({0.14f, top + 0.02f, 0.02f}, {0, 0, -25}));
  parts.AddMirrored(Cylinder(0.06f, 0.045f, 0.14f, 6),
                    Place({0.14f, top + 0.02f, 0.02f}, {0, 0, -25}));
  parts.Color(tip);
  parts.Add(Cone(0.045f, 0.14f, 6), Place({0.19f, top + 0.15f, 0.02f}, {0, 0, 10}));
  parts.AddMirrored(Cone(0.045f, 0.14f, 6), Place({0.19f, top + 0.15f, 0.02f}, {0, 0, 10}));
}

}  // namespace

// Chooses one headwear and passes its sizes and colours. The joint is set before any piece is
// added, as the helpers never set it, and it stays set on return, even for None. Without a default
// case, a value that has no case adds nothing.
void AddHeadwear(PartBuilder& parts, const CharacterDesign& design, const CharacterJoints& joints) {
  const float top = HeadTop(design.head);
  parts.Joint(joints.head);
  switch (design.headwear) {
    case Headwear::None:
      return;
    case Headwear::Cap:
      return Cap(parts, top, design.hat);
    case Headwear::HardHat:
      return HardHat(parts, top, design.hat);
    case Headwear::StrawHat:
      return BrimmedHat(parts, top, design.hat, 0.42f, false);
    case Headwear::CowboyHat:
      return BrimmedHat(parts, top, design.hat, 0.4f, true);
    case Headwear::ChefHat:
      return ChefHat(parts, top, design.hat);
    case Headwear::Mohawk:
      return Mohawk(parts, top, design.hat);
    case Headwear::PartyCone:
      // The tuft borrows the shirt colour, as the beanie's pompom below borrows that of the shoes.
      return PartyCone(parts, top, design.hat, design.shirt);
    case Headwear::Beanie:
      return Beanie(parts, top, design.hat, design.shoes);
    case Headwear::Antenna:
      return Antenna(parts, top, design.hat);
    case Headwear::Crown:
      return SpikedCrown(parts, top, 0.19f, 6, 0.12f, design.hat, Hex(0xE0115F), false);
    case Headwear::KnightHelmet:
      return KnightHelmet(parts, top, design.hat, Hex(0xD62828));
    case Headwear::VikingHelmet:
      return VikingHelmet(parts, top, design.hat, design.accent);
    case Headwear::Headband:
      return Headband(parts, top, design.hat);
    case Headwear::Headdress:
      return Headdress(parts, top, design.hat, design.accent);
    case Headwear::Halo:
      return Halo(parts, top, design.hat);
    case Headwear::Horns:
      return Horns(parts, top, design.hat, design.accent);
    case Headwear::IceCrown:
      return SpikedCrown(parts, top, 0.2f, 8, 0.16f, design.hat, design.accent, true);
    case Headwear::StarCrown:
      SpikedCrown(parts, top, 0.21f, 6, 0.18f, design.hat, design.accent, true);
      // The tall front spike ends near top + 0.32, so this star hovers above the whole crown.
      parts.Color(Lighter(design.accent, 0.5f)).Add(Octahedron(0.07f), Place({0, top + 0.42f, 0}));
      return;
  }
}

}  // namespace bonk::assetgen
