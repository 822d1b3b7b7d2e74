/*
 * Runs the click handlers on release and has their bindings checked on creation.
 */
#include "platform/ui/Button.h"

#include "platform/core/FieldVisitor.h"

namespace bonk {

void Button::Fields(FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("onClick", onClick.bindings);
}

void Button::OnCreate() {
  onClick.CheckBindings();
}

void Button::PointerUp(glm::vec2 /*screen*/, bool releasedOver) {
  // Interactability is read at release, so disabling the button during a press cancels the click.
  if (releasedOver && IsInteractable()) {
    Invoke();
  }
}

}  // namespace bonk
