// Registers the render module's components with the scene files' registry: renderers,
// model instances and bone attachments, and the camera, effects and shake.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace bonk
