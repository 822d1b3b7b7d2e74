// Registers the components of the game flow folder under their scene-file names.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterFlowComponents(ComponentRegistry& registry);

}  // namespace bonk
