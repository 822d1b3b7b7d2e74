/*
 * Ties the demo types to registry names given as literals, so renaming a class leaves its
 * registered name unchanged.
 */
#include "app/demo/DemoComponents.h"

#include "app/demo/CrateDropper.h"
#include "app/demo/GoalCounter.h"
#include "app/demo/Spinner.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterDemoComponents(ComponentRegistry& registry) {
  registry.Register<CrateDropper>("CrateDropper");
  registry.Register<GoalCounter>("GoalCounter");
  registry.Register<Spinner>("Spinner");
}

}  // namespace bonk
