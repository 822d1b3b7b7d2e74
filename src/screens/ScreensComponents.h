// Registers the components of the screens folder under their scene-file names.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterScreensComponents(ComponentRegistry& registry);

}  // namespace bonk
