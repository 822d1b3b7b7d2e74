// The one directional light and the ambient light of the drawn world.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace bonk {

struct SceneLighting {
  // The direction the light travels: from high up, a little from the front-left.
  glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
  glm::vec3 color{0.62f, 0.6f, 0.55f};
  // Ambient light from above and from below; surfaces in between get a blend.
  glm::vec3 skyAmbient{0.44f, 0.46f, 0.54f};
  glm::vec3 groundAmbient{0.28f, 0.26f, 0.26f};
  glm::vec3 clearColor{0.55f, 0.76f, 0.92f};
};

}  // namespace bonk
