// Base of every component that draws a mesh: its materials (one per sub-mesh), whether it
// casts a shadow, and the world-space box it covers. Drawing skips a disabled renderer.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bonk {

class Renderer : public Component {
 public:
  std::vector<Material> materials;
  bool castShadows = true;

  // The axis-aligned world box around what is drawn; a point at the object's position
  // when there is no mesh.
  virtual Bounds WorldBounds() const = 0;
  // The mesh drawn, or null.
  virtual const Mesh* SharedMesh() const = 0;

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
