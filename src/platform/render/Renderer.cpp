/*
 * Visits the fields renderers share; MeshRenderer calls it before its own.
 */
#include "platform/render/Renderer.h"

namespace bonk {

void Renderer::Fields(FieldVisitor& visitor) {
  visitor.Field("materials", materials);
  visitor.Field("castShadows", castShadows);
}

}  // namespace bonk
