// A skeleton at rest: named bones, each placed relative to its parent, unrotated.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace bonk::assetgen {

struct Bone {
  std::string name;
  int parent = -1;
  glm::vec3 offset{0.0f};
};

class Rig {
 public:
  // Parents come before their children.
  int Add(std::string name, int parent, const glm::vec3& offset);
  // Throws std::out_of_range for a name the rig does not have.
  int Find(std::string_view name) const;
  const std::vector<Bone>& Bones() const { return bones_; }

  glm::vec3 RestPosition(int bone) const;
  // Takes model-space points into the bone's space at rest.
  glm::mat4 InverseBind(int bone) const;

 private:
  std::vector<Bone> bones_;
};

}  // namespace bonk::assetgen
