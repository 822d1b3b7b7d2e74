// Registers the demo scene's components.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterDemoComponents(ComponentRegistry& registry);

}  // namespace bonk
