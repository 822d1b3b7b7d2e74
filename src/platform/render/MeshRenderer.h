// Draws a rigid mesh with its object's transform.
#pragma once

#include <memory>

#include "platform/render/MeshSource.h"
#include "platform/render/Renderer.h"

namespace bonk {

class MeshRenderer : public Renderer {
 public:
  MeshSource mesh;

  const Mesh* SharedMesh() const override;
  Bounds WorldBounds() const override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
