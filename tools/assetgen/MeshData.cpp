/*
 * Turns loose corner points into flat-shaded triangles. Quads are split into triangles, and
 * AddTriangle fixes each winding against a point behind the face, so callers may pass corners in
 * either turn. The per-corner arrays grow in step, three entries a triangle, and must stay the
 * same length.
 */
#include "MeshData.h"

#include <glm/geometric.hpp>
#include <utility>

namespace bonk::assetgen {

void MeshData::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& inside) {
  glm::vec3 normal = glm::cross(b - a, c - a);
  if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0.0f) {
    // Corners (0,0,0), (1,0,0), (0,1,0) give a +Z normal; with inside at (0,0,1) the dot is -1, so
    // the face turns to -Z.
    std::swap(b, c);
    normal = -normal;
  }
  const float length = glm::length(normal);
  if (length <= 0.0f) {
    return;  // degenerate: nothing to see
  }
  normal /= length;
  const auto first = static_cast<std::uint32_t>(positions.size());
  for (const glm::vec3& corner : {a, b, c}) {
    positions.push_back(corner);
    normals.push_back(normal);
    colors.emplace_back(1.0f);
    joints.push_back(0);
  }
  indices.insert(indices.end(), {first, first + 1, first + 2});
}

void MeshData::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d, const glm::vec3& inside) {
  AddTriangle(a, b, c, inside);
  AddTriangle(a, c, d, inside);
}

void MeshData::AddTwoSidedQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                               const glm::vec3& d) {
  const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
  const glm::vec3 centre = (a + b + c + d) / 4.0f;
  AddQuad(a, b, c, d, centre - normal);
  AddQuad(a, b, c, d, centre + normal);
}

}  // namespace bonk::assetgen
