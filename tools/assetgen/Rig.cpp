/*
 * Stores a skeleton as a flat list in which a bone is known by its index. Because bones have
 * offsets but no rotation, rest positions are plain sums.
 */
#include "Rig.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace bonk::assetgen {

int Rig::Add(std::string name, int parent, const glm::vec3& offset) {
  bones_.push_back(Bone{std::move(name), parent, offset});
  return static_cast<int>(bones_.size()) - 1;
}

int Rig::Find(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  throw std::out_of_range("rig has no bone " + std::string(name));
}

glm::vec3 Rig::RestPosition(int bone) const {
  glm::vec3 position(0.0f);
  // Climbs to the root, whose parent is negative: offsets of 0.9 and 0.4 in y give 1.3.
  for (int b = bone; b >= 0; b = bones_[static_cast<std::size_t>(b)].parent) {
    position += bones_[static_cast<std::size_t>(b)].offset;
  }
  return position;
}

glm::mat4 Rig::InverseBind(int bone) const {
  return glm::translate(glm::mat4(1.0f), -RestPosition(bone));
}

}  // namespace bonk::assetgen
