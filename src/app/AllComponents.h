// Every component type the program knows, registered by the names scene files use.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterAllComponents(ComponentRegistry& registry);

}  // namespace bonk
