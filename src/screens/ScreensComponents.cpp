#include "screens/ScreensComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/Loading.h"
#include "screens/RateUS_Share.h"
#include "screens/Settings.h"
#include "screens/UiMananger.h"

namespace bonk {

void RegisterScreensComponents(ComponentRegistry& registry) {
  registry.Register<UiMananger>("UiMananger");
  registry.Register<Loading>("Loading");
  registry.Register<HomeScreen>("HomeScreen");
  registry.Register<LevelWin>("LevelWin");
  registry.Register<LevelLose>("LevelLose");
  registry.Register<RateUS_Share>("RateUS_Share");
  registry.Register<Settings>("Settings");
}

}  // namespace bonk
