// Registers the components of the shared utilities folder under their scene-file names.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterUtilComponents(ComponentRegistry& registry);

}  // namespace bonk
