/*
 * Derives a mesh's bounds and normals from its positions and triangles, and checks that its arrays
 * agree. RecalculateNormals uses the indices unchecked, so they must already be in range when it
 * runs.
 */
#include "platform/render/Mesh.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

namespace bonk {

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when no vertex is near it.
  glm::vec3 min = positions.front();
  glm::vec3 max = positions.front();
  for (const glm::vec3& p : positions) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bounds = Bounds::FromMinMax(min, max);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec3& a = positions[indices[i]];
    const glm::vec3& b = positions[indices[i + 1]];
    const glm::vec3& c = positions[indices[i + 2]];
    // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
    // larger faces pull the shared normal harder. Legs of 2 and 3 at a right angle give length 6.
    const glm::vec3 face = glm::cross(b - a, c - a);
    for (std::size_t k = 0; k < 3; ++k) {
      normals[indices[i + k]] += face;
    }
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    // Vertices with no triangle, or whose faces cancel out, would divide by zero and get straight
    // up instead.
    n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

// Returns the first mismatch found. Normals are required, while the other attributes may be empty.
std::string Mesh::Problem() const {
  const std::size_t count = positions.size();
  auto sized = [count](std::size_t size) { return size == 0 || size == count; };
  if (normals.size() != count) {
    return fmt::format("{} normals for {} vertices", normals.size(), count);
  }
  if (!sized(colors.size()) || !sized(uvs.size()) || !sized(joints.size())) {
    return fmt::format("vertex attributes of different lengths ({} vertices)", count);
  }
  if (joints.size() != weights.size()) {
    return fmt::format("{} joint sets but {} weight sets", joints.size(), weights.size());
  }
  if (indices.size() % 3 != 0) {
    return fmt::format("{} indices do not make whole triangles", indices.size());
  }
  for (const std::uint32_t index : indices) {
    if (index >= count) {
      return fmt::format("index {} past the last of {} vertices", index, count);
    }
  }
  for (const SubMesh& sub : subMeshes) {
    // Added in 64 bits, since 4294967295 + 2 would wrap to 1 in 32 and pass.
    if (std::uint64_t{sub.firstIndex} + sub.indexCount > indices.size()) {
      return fmt::format("sub-mesh at {} with {} indices runs past the {} indices", sub.firstIndex,
                         sub.indexCount, indices.size());
    }
  }
  return {};
}

}  // namespace bonk
