// Writes clips as lists of poses: keys are Euler angles in degrees (Z, then X, then Y, as the
// engine reads them). Every bone without keys of its own holds its rest pose, so switching
// clips never leaves a limb where the previous clip put it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "Clip.h"
#include "Rig.h"

namespace bonk::assetgen {

class ClipBuilder {
 public:
  using Key = std::pair<float, glm::vec3>;

  ClipBuilder(const Rig& rig, std::string name, float length, bool loop);

  ClipBuilder& Turn(std::string_view bone, std::initializer_list<Key> degrees);
  // Positions are the bone's offset from its parent.
  ClipBuilder& Move(std::string_view bone, std::initializer_list<Key> offsets);
  Clip Build() const;

 private:
  const Rig& rig_;
  Clip clip_;
};

glm::quat EulerDegrees(const glm::vec3& degrees);

}  // namespace bonk::assetgen
