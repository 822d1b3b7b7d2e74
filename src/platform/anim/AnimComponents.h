// Registers the animation player with the scene files' registry.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace bonk
