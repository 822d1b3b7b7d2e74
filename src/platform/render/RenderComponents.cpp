/*
 * Fills the registry with the render components, pairing each type with a name string, then hands
 * the same registry on for the camera, particle and shake types.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/BoneAttachment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ModelRoot.h"
#include "platform/render/RenderServiceComponents.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterRenderComponents(ComponentRegistry& registry) {
  // Scene files select a type by this string, so it must match what they contain.
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Register<ModelInstance>("ModelInstance");
  registry.Register<ModelRoot>("ModelRoot");
  registry.Register<BoneAttachment>("BoneAttachment");
  RegisterRenderServiceComponents(registry);
}

}  // namespace bonk
