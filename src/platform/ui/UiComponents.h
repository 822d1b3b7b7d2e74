// Registers the UI module's components with the scene files' registry.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace bonk
