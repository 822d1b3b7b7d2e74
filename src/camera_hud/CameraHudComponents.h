// Registers the camera and HUD folder's components under their scene-file names.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterCameraHudComponents(ComponentRegistry& registry);

}  // namespace bonk
