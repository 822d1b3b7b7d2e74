// A mesh as the GPU holds it: one interleaved vertex buffer, the index list and the vertex
// layout, uploaded once.
#pragma once

#include <cstdint>

#include "platform/render/Mesh.h"
#include "platform/render/gl/GlName.h"

namespace bonk {

// Attribute locations shared by the mesh shaders.
enum GlAttribute : GLuint {
  kAttributePosition = 0,
  kAttributeNormal = 1,
  kAttributeColor = 2,
  kAttributeUv = 3,
  kAttributeJoints = 4,
  kAttributeWeights = 5,
};

class GlMesh {
 public:
  explicit GlMesh(const Mesh& mesh);

  void Bind() const { glBindVertexArray(vertexArray_.Id()); }
  // Draws the indices of one sub-mesh; the whole list when the mesh has no sub-meshes.
  void DrawSubMesh(std::size_t subMesh) const;
  std::size_t SubMeshCount() const { return subMeshes_.size(); }
  bool HasUvs() const { return hasUvs_; }
  // One more than the highest joint number any vertex uses; 0 for rigid meshes.
  int JointCount() const { return jointCount_; }

 private:
  GlName vertexArray_;
  GlName vertices_;
  GlName indices_;
  std::vector<SubMesh> subMeshes_;
  std::uint32_t indexCount_ = 0;
  bool hasUvs_ = false;
  int jointCount_ = 0;
};

}  // namespace bonk
