/*
 * Makes Animation available to scene files under the type name "Animation".
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animation.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animation>("Animation");
}

}  // namespace bonk
