// Registers the shop folder's components under their scene-file names.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterShopComponents(ComponentRegistry& registry);

}  // namespace bonk
