/*
 * Makes the shop's components known by their scene-file names, then lets Shope register the button
 * operations, those of Tab and ShopSelectable included.
 */
#include "shop/ShopComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "shop/ShopDisplay.h"
#include "shop/ShopSelectable.h"
#include "shop/Shope.h"
#include "shop/Tab.h"

namespace bonk {

void RegisterShopComponents(ComponentRegistry& registry) {
  registry.Register<ShopDisplay>("ShopDisplay");
  registry.Register<Shope>("Shope");
  registry.Register<ShopSelectable>("ShopSelectable");
  registry.Register<Tab>("Tab");
  Shope::RegisterActions();
}

}  // namespace bonk
