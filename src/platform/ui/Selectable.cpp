/*
 * Chooses a control's tint from its state and puts it on the target graphic. The pressed state
 * comes in through SetPressed and is dropped when the control is disabled.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace bonk {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled();
}

Color Selectable::CurrentTint() const {
  // Tested before the press, so a control switched off while held shows disabledColor.
  if (!IsInteractable()) {
    return disabledColor;
  }
  return pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* target = targetGraphic.Get()) {
    return target;
  }
  return gameObject().GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  if (Graphic* graphic = TargetGraphic()) {
    graphic->SetTint(CurrentTint());
  }
}

void Selectable::Fields(FieldVisitor& visitor) {
  visitor.Field("interactable", interactable);
  visitor.Field("targetGraphic", targetGraphic);
  visitor.Field("normalColor", normalColor);
  visitor.Field("pressedColor", pressedColor);
  visitor.Field("disabledColor", disabledColor);
}

void Selectable::OnDisable() {
  pressed_ = false;
  // A hidden control must not come back still looking pressed.
  if (Graphic* graphic = TargetGraphic()) {
    // Plain white, not normalColor, stays on the graphic until a tint is next applied.
    graphic->SetTint(kWhite);
  }
}

}  // namespace bonk
