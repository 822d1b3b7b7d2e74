/*
 * Hands each component type to the registry with its name, so a class can be renamed without
 * touching scene files.
 */
#include "util/UtilComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "util/NewWeapon.h"
#include "util/SoundManager.h"
#include "util/Test.h"

namespace bonk {

void RegisterUtilComponents(ComponentRegistry& registry) {
  registry.Register<SoundManager>("SoundManager");
  registry.Register<Test>("Test");
  registry.Register<NewWeapon>("NewWeapon");
}

}  // namespace bonk
