// A control that runs its click handlers when tapped: the pointer goes down on it and comes
// up on it again, while it is interactable. Code can run the handlers itself with Invoke().
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace bonk {

class Button : public Selectable {
 public:
  UiEvent<> onClick{*this, "onClick"};

  // Runs the click handlers now, as a tap does, whatever the interactable flag says.
  void Invoke() { onClick.Invoke(); }

  void Fields(FieldVisitor& visitor) override;
  void OnCreate() override;
  void PointerUp(glm::vec2 screen, bool releasedOver) override;
};

}  // namespace bonk
