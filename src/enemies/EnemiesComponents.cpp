/*
 * Ties each component type of the enemies folder to the string a scene file uses for it, in one
 * call on the registry the caller passes in.
 */
#include "enemies/EnemiesComponents.h"

#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "enemies/EnvObject.h"
#include "enemies/ObjectSpawner.h"
#include "enemies/RewardCoins.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterEnemiesComponents(ComponentRegistry& registry) {
  registry.Register<AIController>("AIController");
  registry.Register<AISpawner>("AISpawner");
  registry.Register<EnvObject>("EnvObject");
  registry.Register<ObjectSpawner>("ObjectSpawner");
  registry.Register<RewardCoins>("RewardCoins");
}

}  // namespace bonk
