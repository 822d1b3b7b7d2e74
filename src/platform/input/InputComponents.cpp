/*
 * Ties the scene name "Joystick" to the Joystick type in the given registry.
 */
#include "platform/input/InputComponents.h"

#include "platform/input/Joystick.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterInputComponents(ComponentRegistry& registry) {
  registry.Register<Joystick>("Joystick");
}

}  // namespace bonk
