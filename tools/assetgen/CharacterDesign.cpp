/*
 * Builds the table of character looks that the mesh code reads. Each row passes through Regular,
 * which fills in shapes and colours; Epic calls Regular and then replaces the name, accent and
 * shoes. Flags such as cape and bands are set afterwards by position in the list, so the order of
 * the rows matters: moving a row hands its flags to another character. CharacterDesigns joins the
 * two lists, regular first.
 */
#include "CharacterDesign.h"

#include "Palette.h"

namespace bonk::assetgen {
namespace {

// The number goes only into the name. A regular design has no accent of its own, so its trims take
// the hat colour.
CharacterDesign Regular(int number, BodyShape body, HeadShape head, Headwear headwear,
                        std::uint32_t skin, std::uint32_t shirt, std::uint32_t pants,
                        std::uint32_t shoes, std::uint32_t hat) {
  CharacterDesign design;
  design.name = "char_reg_" + std::to_string(number);
  design.body = body;
  design.head = head;
  design.headwear = headwear;
  design.skin = Hex(skin);
  design.shirt = Hex(shirt);
  design.pants = Hex(pants);
  design.shoes = Hex(shoes);
  design.hat = Hex(hat);
  design.accent = Hex(hat);
  return design;
}

// Passes the pants colour where Regular wants shoes, just to fill the slot, and then gives the
// shoes the accent colour. Design 1 ends with a 0xFFC83D hat and 0xFFE27A shoes and trims.
CharacterDesign Epic(int number, BodyShape body, HeadShape head, Headwear headwear,
                     std::uint32_t skin, std::uint32_t shirt, std::uint32_t pants,
                     std::uint32_t hat, std::uint32_t accent) {
  CharacterDesign design = Regular(number, body, head, headwear, skin, shirt, pants, pants, hat);
  // Regular has already written a char_reg_ name, so this must come after the call.
  design.name = "char_ep_" + std::to_string(number);
  design.accent = Hex(accent);
  design.shoes = Hex(accent);
  return design;
}

std::vector<CharacterDesign> RegularDesigns() {
  using B = BodyShape;
  using H = HeadShape;
  using W = Headwear;
  return {
      Regular(1, B::Regular, H::Round, W::Cap, 0xF2C29B, 0xD93B3B, 0x2F5DA8, 0x3A2A22, 0xD93B3B),
      Regular(2, B::Stocky, H::Round, W::HardHat, 0xC98E64, 0xF28C28, 0x44546A, 0x5A3A1E, 0xF7D02C),
      Regular(3, B::Regular, H::Tall, W::StrawHat, 0xF5D0B0, 0x4C9A2A, 0x6B4F2F, 0x3B2B1B,
              0xE3C878),
      Regular(4, B::Round, H::Round, W::ChefHat, 0xE8B88F, 0xF4F4F4, 0x2B2B2B, 0x1E1E1E, 0xFFFFFF),
      Regular(5, B::Slim, H::Square, W::Mohawk, 0xF0C8A8, 0x222222, 0x3C3C5A, 0x111111, 0xFF3FA4),
      Regular(6, B::Slim, H::Tall, W::PartyCone, 0x8D5B3E, 0x7D4FD0, 0xF2F2F2, 0x7D4FD0, 0x2EC4B6),
      Regular(7, B::Regular, H::Square, W::CowboyHat, 0xD9A37A, 0x9A5B32, 0x35507A, 0x4A2E17,
              0x7A4A24),
      Regular(8, B::Round, H::Round, W::Beanie, 0x6E4631, 0x1FA39A, 0x2D3047, 0xFFFFFF, 0xF25F5C),
      Regular(9, B::Stocky, H::Square, W::Antenna, 0xB8C2CC, 0x8A96A3, 0x5B6672, 0x3E4650,
              0xFF5E3A),
  };
}

std::vector<CharacterDesign> EpicDesigns();

// Positions are the design number less one: 4 is Regular(5) with the mohawk, 8 is Regular(9) with
// the antenna. The indexing is unchecked, so the list must hold at least nine designs.
std::vector<CharacterDesign> WithTrims(std::vector<CharacterDesign> designs) {
  // The punk's studded wristbands; the robot's lit seams and tool belt.
  designs[4].bands = true;
  designs[8].bands = true;
  designs[8].belt = true;
  return designs;
}

std::vector<CharacterDesign> EpicDesigns() {
  using B = BodyShape;
  using H = HeadShape;
  using W = Headwear;
  std::vector<CharacterDesign> designs = {
      Epic(1, B::Round, H::Round, W::Crown, 0xF2C29B, 0x6A1B9A, 0x3A0F4F, 0xFFC83D, 0xFFE27A),
      Epic(2, B::Stocky, H::Round, W::KnightHelmet, 0xE6B893, 0xA7B4C2, 0x56657A, 0xC9D3DD,
           0x3D7BFF),
      Epic(3, B::Stocky, H::Square, W::VikingHelmet, 0xEAB48C, 0x7A4B2A, 0x4B3621, 0x9AA3AD,
           0xF2E6C9),
      Epic(4, B::Slim, H::Round, W::Headband, 0xE0AC83, 0x151515, 0x151515, 0x39FF14, 0x39FF14),
      Epic(5, B::Regular, H::Tall, W::Headdress, 0xB7794E, 0xF7F1E1, 0x1F4FA3, 0xFFC21A, 0x1F4FA3),
      Epic(6, B::Slim, H::Round, W::Halo, 0xFBE0C8, 0xFFFFFF, 0xEDE6D6, 0xFFE066, 0xFFF2A6),
      Epic(7, B::Regular, H::Square, W::Horns, 0xC6362B, 0x2A0A0A, 0x1A0505, 0x111111, 0xFF5A1F),
      Epic(8, B::Slim, H::Tall, W::IceCrown, 0xCFE9FF, 0x7FD3FF, 0x3E7CB1, 0xB8F1FF, 0x5CE1FF),
      Epic(9, B::Round, H::Round, W::StarCrown, 0x4B2C73, 0x23124A, 0x130A2B, 0xFFD447, 0xFF4FD8),
  };
  // Here too the index is the number less one, so designs[0] is char_ep_1. A design without a cape
  // keeps the default white capeColor. Insert new rows at the end, or renumber these lines with
  // them.
  designs[0].cape = true;
  designs[0].capeColor = Hex(0xC0182B);
  designs[0].collar = true;
  designs[1].cape = true;
  designs[1].capeColor = Hex(0x1F4FBF);
  designs[1].shoulderPads = true;
  designs[2].cape = true;
  designs[2].capeColor = Hex(0x8B6A4A);
  designs[2].beard = true;
  designs[2].belt = true;
  designs[3].bands = true;
  designs[3].belt = true;
  designs[4].collar = true;
  designs[4].belt = true;
  designs[5].wings = true;
  designs[5].bands = true;
  designs[6].cape = true;
  designs[6].capeColor = Hex(0x111111);
  designs[6].bands = true;
  designs[7].cape = true;
  designs[7].capeColor = Hex(0xF4FBFF);
  designs[7].bands = true;
  designs[8].cape = true;
  designs[8].capeColor = Hex(0x5A1E9E);
  designs[8].bands = true;
  designs[8].collar = true;
  return designs;
}

}  // namespace

std::vector<CharacterDesign> CharacterDesigns() {
  std::vector<CharacterDesign> designs = WithTrims(RegularDesigns());
  // The returned list lives until the loop ends, so its elements can be moved out instead of
  // copied. Appending them keeps the order the header promises.
  for (CharacterDesign& epic : EpicDesigns()) {
    designs.push_back(std::move(epic));
  }
  return designs;
}

}  // namespace bonk::assetgen
