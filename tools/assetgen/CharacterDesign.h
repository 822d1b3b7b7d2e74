// What tells the characters apart: colours, body and head shapes, headwear and, for the epic
// ones, regalia such as capes, wings and glowing trims. All share one rig and its clips.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace bonk::assetgen {

enum class BodyShape { Regular, Slim, Stocky, Round };
enum class HeadShape { Round, Square, Tall };
enum class Headwear {
  None,
  Cap,
  HardHat,
  StrawHat,
  ChefHat,
  Mohawk,
  PartyCone,
  CowboyHat,
  Beanie,
  Antenna,
  Crown,
  KnightHelmet,
  VikingHelmet,
  Headband,
  Headdress,
  Halo,
  Horns,
  IceCrown,
  StarCrown,
};

struct CharacterDesign {
  std::string name;
  glm::vec4 skin{1.0f};
  glm::vec4 shirt{1.0f};
  glm::vec4 pants{1.0f};
  glm::vec4 shoes{1.0f};
  glm::vec4 hat{1.0f};
  // Trims, gems, glowing bands.
  glm::vec4 accent{1.0f};
  BodyShape body = BodyShape::Regular;
  HeadShape head = HeadShape::Round;
  Headwear headwear = Headwear::None;
  bool cape = false;
  glm::vec4 capeColor{1.0f};
  bool shoulderPads = false;
  bool wings = false;
  // At the wrists, ankles and chest; in the accent colour, lightened to glow.
  bool bands = false;
  bool belt = false;
  bool collar = false;
  bool beard = false;
};

// char_reg_1..9 then char_ep_1..9.
std::vector<CharacterDesign> CharacterDesigns();

}  // namespace bonk::assetgen
