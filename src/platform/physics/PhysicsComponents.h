// Registers the physics components with the scene files' registry.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace bonk
