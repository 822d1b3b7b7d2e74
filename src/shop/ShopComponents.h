// Registers the shop folder's components under their scene-file names, and the shop
// operations that scene files bind to buttons.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterShopComponents(ComponentRegistry& registry);

}  // namespace bonk
