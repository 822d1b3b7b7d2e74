// Registers the player folder's components under their scene-file names.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterPlayerComponents(ComponentRegistry& registry);

}  // namespace bonk
