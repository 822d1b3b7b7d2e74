// Registers the enemies folder's components under their scene-file names.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterEnemiesComponents(ComponentRegistry& registry);

}  // namespace bonk
