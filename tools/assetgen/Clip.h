// A keyframed animation of a rig's bones, ready to write.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace bonk::assetgen {

struct RotationTrack {
  int bone = 0;
  std::vector<float> times;
  std::vector<glm::quat> rotations;
};

struct TranslationTrack {
  int bone = 0;
  std::vector<float> times;
  std::vector<glm::vec3> positions;
};

struct Clip {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<RotationTrack> rotations;
  std::vector<TranslationTrack> translations;
};

}  // namespace bonk::assetgen
