#include "shop/ShopComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shop/ShopDisplay.h"

namespace bonk {

void RegisterShopComponents(ComponentRegistry& registry) {
  registry.Register<ShopDisplay>("ShopDisplay");
}

}  // namespace bonk
