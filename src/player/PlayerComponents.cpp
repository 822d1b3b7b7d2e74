/*
 * Ties each component class of the player folder to the name string that scene files use for it.
 * The string is separate from the C++ type, so renaming a class here leaves existing scenes
 * readable, while changing a string does not.
 */
#include "player/PlayerComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "player/AnimationManager.h"
#include "player/BoneTransformRestore.h"
#include "player/BoneViewer.h"
#include "player/ObjectScaler.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"

namespace bonk {

void RegisterPlayerComponents(ComponentRegistry& registry) {
  registry.Register<PlayerController>("PlayerController");
  registry.Register<ObjectScaler>("ObjectScaler");
  registry.Register<AnimationManager>("AnimationManager");
  registry.Register<PlayerDeath>("PlayerDeath");
  registry.Register<BoneTransformRestore>("BoneTransformRestore");
  registry.Register<BoneViewer>("BoneViewer");
}

}  // namespace bonk
