/*
 * Looks up clips and nodes by exact name with a linear scan; among duplicates the first in vector
 * order is returned.
 */
#include "platform/render/Model.h"

namespace bonk {

const AnimationClip* Model::FindClip(std::string_view name) const {
  for (const AnimationClip& clip : clips) {
    if (clip.name == name) {
      return &clip;
    }
  }
  return nullptr;
}

int Model::FindNode(std::string_view name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace bonk
