#include "camera_hud/CameraHudComponents.h"

#include "camera_hud/CameraFollow.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterCameraHudComponents(ComponentRegistry& registry) {
  registry.Register<CameraFollow>("CameraFollow");
}

}  // namespace bonk
