/*
 * Copies a mesh into one vertex array with an interleaved vertex buffer and an index buffer, then
 * draws ranges of those indices. The constructor does all of the upload: it replaces bad indices,
 * lets Interleave fill in attributes the mesh lacks, and records the layout in the vertex array.
 * DrawSubMesh binds nothing itself, so Bind has to come first.
 */
#include "platform/render/gl/GlMesh.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/render/gl/GlVertexAttribute.h"

namespace bonk {
namespace {

// The defaults stand in for attributes a mesh lacks. The constructor takes its stride and offsets
// from this struct, so a changed field type needs a matching change in the attribute calls there.
struct GlVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::u8vec4 color{255, 255, 255, 255};
  glm::vec2 uv{0.0f};
  glm::u16vec4 joints{0, 0, 0, 0};
  glm::vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

std::uint8_t ToByte(float value) {
  // Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1.0
  // gives 255.5, cut to 255.
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A mesh without normals still gets lit: each vertex takes the sum of its faces' normals.
std::vector<glm::vec3> FaceNormals(const Mesh& mesh) {
  std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0.0f));
  // The i + 2 bound leaves out an incomplete last triangle: with 7 indices the loop stops after
  // the triangle at 3.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i];
    const std::uint32_t b = mesh.indices[i + 1];
    const std::uint32_t c = mesh.indices[i + 2];
    if (a >= normals.size() || b >= normals.size() || c >= normals.size()) {
      continue;
    }
    // The cross product keeps its length, twice the triangle's area, so large faces pull a shared
    // normal more than small ones.
    const glm::vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (glm::vec3& normal : normals) {
    const float length = glm::length(normal);
    // A vertex in no valid face, or whose faces cancel out, has a zero sum; it points up instead
    // of dividing by zero.
    normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return normals;
}

std::vector<GlVertex> Interleave(const Mesh& mesh) {
  const std::size_t count = mesh.positions.size();
  // Left empty when the mesh brings a normal for each vertex, which the loop below takes as the
  // sign to read mesh.normals.
  const std::vector<glm::vec3> computed =
      mesh.normals.size() == count ? std::vector<glm::vec3>{} : FaceNormals(mesh);
  std::vector<GlVertex> vertices(count);
  for (std::size_t v = 0; v < count; ++v) {
    GlVertex& out = vertices[v];
    out.position = mesh.positions[v];
    out.normal = computed.empty() ? mesh.normals[v] : computed[v];
    // An optional array counts only if it has exactly one entry per vertex; otherwise the GlVertex
    // default stays.
    if (mesh.colors.size() == count) {
      const glm::vec4& c = mesh.colors[v];
      out.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    if (mesh.uvs.size() == count) {
      out.uv = mesh.uvs[v];
    }
    if (mesh.joints.size() == count && mesh.weights.size() == count) {
      out.joints = mesh.joints[v];
      out.weights = mesh.weights[v];
    }
  }
  return vertices;
}

// Joint numbers in slots without weight are ignored. With nothing weighted the result is -1, which
// the constructor's + 1 turns into 0 joints.
int HighestJoint(const Mesh& mesh) {
  int highest = -1;
  for (std::size_t v = 0; v < mesh.joints.size() && v < mesh.weights.size(); ++v) {
    for (int k = 0; k < 4; ++k) {
      if (mesh.weights[v][k] > 0.0f) {
        highest = std::max(highest, static_cast<int>(mesh.joints[v][k]));
      }
    }
  }
  return highest;
}

}  // namespace

GlMesh::GlMesh(const Mesh& mesh)
    : vertexArray_(GlName::NewVertexArray()),
      vertices_(GlName::NewBuffer()),
      indices_(GlName::NewBuffer()),
      subMeshes_(mesh.subMeshes),
      hasUvs_(mesh.uvs.size() == mesh.positions.size() && !mesh.uvs.empty()),
      jointCount_(HighestJoint(mesh) + 1) {
  // Indices that point past the vertices would read outside the buffer on some drivers.
  std::vector<std::uint32_t> indices = mesh.indices;
  const auto limit = static_cast<std::uint32_t>(mesh.positions.size());
  for (std::uint32_t& index : indices) {
    // Interleave still reads the mesh's own indices, so a triangle with a bad index adds nothing
    // to the computed normals even though it is uploaded with vertex 0.
    index = index < limit ? index : 0;
  }
  indexCount_ = static_cast<std::uint32_t>(indices.size());
  const std::vector<GlVertex> vertices = Interleave(mesh);

  // Bound before the buffers because the vertex array records the index buffer binding and the
  // attribute pointers.
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  FloatVertexAttribute(kAttributePosition, 3, GL_FLOAT, false, sizeof(GlVertex),
                       offsetof(GlVertex, position));
  FloatVertexAttribute(kAttributeNormal, 3, GL_FLOAT, false, sizeof(GlVertex),
                       offsetof(GlVertex, normal));
  FloatVertexAttribute(kAttributeColor, 4, GL_UNSIGNED_BYTE, true, sizeof(GlVertex),
                       offsetof(GlVertex, color));
  FloatVertexAttribute(kAttributeUv, 2, GL_FLOAT, false, sizeof(GlVertex), offsetof(GlVertex, uv));
  // The shader reads joints as uvec4, so they need the integer pointer call; the float one would
  // convert them.
  glEnableVertexAttribArray(kAttributeJoints);
  glVertexAttribIPointer(kAttributeJoints, 4, GL_UNSIGNED_SHORT, sizeof(GlVertex),
                         reinterpret_cast<const void*>(offsetof(GlVertex, joints)));
  FloatVertexAttribute(kAttributeWeights, 4, GL_FLOAT, false, sizeof(GlVertex),
                       offsetof(GlVertex, weights));
  // Unbound so that a later index buffer binding cannot replace the one recorded here.
  glBindVertexArray(0);
}

void GlMesh::DrawSubMesh(std::size_t subMesh) const {
  std::uint32_t first = 0;
  std::uint32_t count = indexCount_;
  if (subMesh < subMeshes_.size()) {
    // Clamping first before subtracting keeps the unsigned difference from wrapping. With 300
    // indices, a range of 30 from 290 is cut to 10.
    first = std::min(subMeshes_[subMesh].firstIndex, indexCount_);
    count = std::min(subMeshes_[subMesh].indexCount, indexCount_ - first);
  }
  if (count == 0) {
    return;
  }
  // The offset is in bytes, four for each index: first = 6 starts at byte 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(first) * 4));
}

}  // namespace bonk
