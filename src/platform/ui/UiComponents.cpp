/*
 * Fills the registry with the UI component types, pairing each with the name scene files use for
 * it.
 */
#include "platform/ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayout.h"

namespace bonk {

void RegisterUiComponents(ComponentRegistry& registry) {
  // The names are plain strings, independent of the C++ class names: renaming a class leaves scene
  // files valid, while changing a string here breaks those using it.
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Label>("Label");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
  registry.Register<HorizontalLayout>("HorizontalLayout");
  registry.Register<VerticalLayout>("VerticalLayout");
  registry.Register<GridLayout>("GridLayout");
}

}  // namespace bonk
