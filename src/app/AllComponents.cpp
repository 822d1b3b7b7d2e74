/*
 * Gathers the registration functions of the platform, the game and the demo into one call that
 * fills the registry passed in. Scene loading looks component types up there, so the call has to
 * come before a scene is loaded.
 */
#include "app/AllComponents.h"

#include "app/demo/DemoComponents.h"
#include "camera_hud/CameraHudComponents.h"
#include "enemies/EnemiesComponents.h"
#include "flow/FlowComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderServiceComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "screens/ScreensComponents.h"
#include "shop/ShopComponents.h"
#include "util/UtilComponents.h"

namespace bonk {

void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterAnimComponents(registry);
  RegisterAudioComponents(registry);
  RegisterInputComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterRenderServiceComponents(registry);
  RegisterUiComponents(registry);

  // The game's own groups start here, after the platform's. A new group needs its call in this
  // function, or scene files cannot use its types through this registry.
  RegisterUtilComponents(registry);
  RegisterFlowComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterEnemiesComponents(registry);
  RegisterCameraHudComponents(registry);
  RegisterScreensComponents(registry);
  RegisterShopComponents(registry);

  RegisterDemoComponents(registry);
}

}  // namespace bonk
