// Geometry of one drawable model part: vertex attributes, triangles grouped into sub-meshes
// (one per material) and the box that holds every vertex. Coordinates are the engine's:
// +X right, +Y up, +Z forward; cross(b - a, c - a) of a triangle a, b, c points out of its
// front face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"

namespace bonk {

// A run of the index list drawn with one material.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  // Empty, or one RGBA colour per vertex.
  std::vector<glm::vec4> colors;
  // Empty, or one texture coordinate per vertex.
  std::vector<glm::vec2> uvs;
  // Empty for rigid meshes; otherwise four skin joints and their weights per vertex.
  std::vector<glm::u16vec4> joints;
  std::vector<glm::vec4> weights;
  // Three per triangle.
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  // Local box around every position; RecalculateBounds refreshes it.
  Bounds bounds;

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  bool IsSkinned() const { return !joints.empty(); }

  void RecalculateBounds();
  // Face normals summed at each vertex; flat-shaded meshes keep their split vertices flat.
  void RecalculateNormals();
  // Empty when the attributes, indices and sub-meshes agree; otherwise what is wrong.
  std::string Problem() const;
};

}  // namespace bonk
