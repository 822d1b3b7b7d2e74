/*
 * Maps the camera and HUD types to fixed strings, separate from the class names, so a renamed
 * class can keep its registered name.
 */
#include "camera_hud/CameraHudComponents.h"

#include "camera_hud/CameraFollow.h"
#include "camera_hud/DirectionArrows.h"
#include "camera_hud/GamePlayScreen.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterCameraHudComponents(ComponentRegistry& registry) {
  registry.Register<CameraFollow>("CameraFollow");
  registry.Register<DirectionArrows>("DirectionArrows");
  registry.Register<GamePlayScreen>("GamePlayScreen");
}

}  // namespace bonk
