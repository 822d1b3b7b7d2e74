/*
 * Builds box and quad meshes out of flat faces. Each face adds four vertices of its own and six
 * indices, so neighbouring faces share no corners and keep their own normals. Once the faces are
 * in, one submesh is made to span all the indices and the bounds are worked out from the
 * positions.
 */
#include "TestMeshes.h"

#include <array>
#include <glm/geometric.hpp>

namespace bonk::test {
namespace {

// The normal and tangent must be unit axes at right angles; multiplying them by the half size
// picks out the extent along each.
void AddFace(Mesh& mesh, const glm::vec3& normal, const glm::vec3& tangent, const glm::vec3& half,
             const glm::vec4& color) {
  // For the box's first face, normal (0, 0, -1) and tangent (1, 0, 0) give (0, -1, 0), which
  // points down, so the corners with v = 0 are the upper ones.
  const glm::vec3 bitangent = glm::cross(normal, tangent);
  const glm::vec3 center = normal * half;
  const glm::vec3 u = tangent * half;
  const glm::vec3 v = bitangent * half;
  // Taken before the new vertices go in. For a second face it is 4, giving the triangles 4 5 6 and
  // 4 6 7.
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  const std::array<glm::vec3, 4> corners = {center - u - v, center + u - v, center + u + v,
                                            center - u + v};
  // u runs along the tangent, v against the bitangent, as a picture's rows run downwards.
  const std::array<glm::vec2, 4> uvs = {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1},
                                        glm::vec2{0, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    mesh.positions.push_back(corners[i]);
    mesh.normals.push_back(normal);
    mesh.colors.push_back(color);
    mesh.uvs.push_back(uvs[i]);
  }
  for (const std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
    mesh.indices.push_back(first + k);
  }
}

}  // namespace

std::shared_ptr<const Mesh> MakeBox(const glm::vec3& size, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "box";
  const glm::vec3 half = size * 0.5f;
  // The face towards a camera looking along +Z shows its picture upright.
  AddFace(*mesh, {0, 0, -1}, {1, 0, 0}, half, color);
  AddFace(*mesh, {0, 0, 1}, {1, 0, 0}, half, color);
  AddFace(*mesh, {1, 0, 0}, {0, 0, 1}, half, color);
  AddFace(*mesh, {-1, 0, 0}, {0, 1, 0}, half, color);
  AddFace(*mesh, {0, 1, 0}, {0, 0, 1}, half, color);
  AddFace(*mesh, {0, -1, 0}, {1, 0, 0}, half, color);
  mesh->subMeshes = {SubMesh{0, static_cast<std::uint32_t>(mesh->indices.size())}};
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<const Mesh> MakeSkinnedQuad(float side, const glm::vec4& color) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "skinned quad";
  AddFace(*mesh, {0, 0, -1}, {0, 1, 0}, glm::vec3(side * 0.5f, side * 0.5f, 0.0f), color);
  // Sized after the face is added, so there is one entry for each vertex; full weight on joint 0
  // makes the quad follow that joint alone.
  mesh->joints.assign(mesh->positions.size(), glm::u16vec4(0));
  mesh->weights.assign(mesh->positions.size(), glm::vec4(1, 0, 0, 0));
  mesh->subMeshes = {SubMesh{0, static_cast<std::uint32_t>(mesh->indices.size())}};
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace bonk::test
