/*
 * Pairs the camera, particle and shake types with their scene names; RegisterRenderComponents
 * already calls it on the registry it is given.
 */
#include "platform/render/RenderServiceComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShakeTween.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterRenderServiceComponents(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<ShakeTween>("ShakeTween");
}

}  // namespace bonk
