/*
 * Answers mesh and bounds queries by resolving the mesh source on demand, passing itself as the
 * owner that load errors name.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace bonk {

const Mesh* MeshRenderer::SharedMesh() const {
  return mesh.Get(*this);
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* shared = SharedMesh();
  if (!shared) {
    return Bounds{transform().Position(), glm::vec3(0.0f)};
  }
  return TransformBounds(transform().LocalToWorld(), shared->bounds);
}

void MeshRenderer::Fields(FieldVisitor& visitor) {
  Renderer::Fields(visitor);
  mesh.Fields(visitor);
}

}  // namespace bonk
