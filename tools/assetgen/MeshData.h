// Flat-shaded geometry being built: every face has its own corners, each with a colour and
// the one skeleton joint it follows. Coordinates are the engine's (+X right, +Y up, +Z
// forward); the writer converts to glTF's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace bonk::assetgen {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<int> joints;
  std::vector<std::uint32_t> indices;

  std::size_t TriangleCount() const { return indices.size() / 3; }

  // The face turns its front away from `inside`, a point behind it.
  void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& inside);
  // Corners in order around the quad.
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec3& inside);
  // A thin sheet seen from both sides (capes, wings).
  void AddTwoSidedQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d);
};

}  // namespace bonk::assetgen
