// Registers the components of the screens folder under their scene-file names, and the
// operations that scene files bind the screens' buttons and sliders to.
#pragma once

namespace bonk {

class ComponentRegistry;
class UiActions;

// Also registers the operations with UiActions::Default().
void RegisterScreensComponents(ComponentRegistry& registry);
void RegisterScreensActions(UiActions& actions);

}  // namespace bonk
