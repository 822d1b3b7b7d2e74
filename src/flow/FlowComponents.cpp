/*
 * Makes GameManager known to the given registry under its scene-file name.
 */
#include "flow/FlowComponents.h"

#include "flow/GameManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterFlowComponents(ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
}

}  // namespace bonk
