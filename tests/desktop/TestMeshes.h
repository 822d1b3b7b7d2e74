// Meshes made in code for the drawing tests: boxes and a skinned quad.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/render/Mesh.h"

namespace bonk::test {

// A box centred on the origin, every vertex in one colour, with UVs spanning each face.
std::shared_ptr<const Mesh> MakeBox(const glm::vec3& size, const glm::vec4& color = {1, 1, 1, 1});
// A square in the XY plane facing -Z (towards a camera looking along +Z), every vertex on
// joint 0.
std::shared_ptr<const Mesh> MakeSkinnedQuad(float side, const glm::vec4& color);

}  // namespace bonk::test
