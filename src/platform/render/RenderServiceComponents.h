// Registers the camera, particle effects and the camera shake with the scene files' registry.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterRenderServiceComponents(ComponentRegistry& registry);

}  // namespace bonk
