// Registers the input module's components with the scene files' registry.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace bonk
