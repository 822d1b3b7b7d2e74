// What the pointer can work: the base of buttons and sliders. It takes presses that hit its
// object or anything inside it, tints its graphic while pressed or not interactable, and can
// be switched off with `interactable` (the "tappable" flag).
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace bonk {

class Graphic;

class Selectable : public Component {
 public:
  bool interactable = true;
  // Null: the graphic on the same object.
  Ref<Graphic> targetGraphic;
  Color normalColor = kWhite;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, enabled and on an active object.
  bool IsInteractable() const;
  // A press began on it and the pointer is still over it.
  bool IsPressed() const { return pressed_; }
  Color CurrentTint() const;
  Graphic* TargetGraphic() const;
  // Puts the current tint on the target graphic; the UI system does it every frame.
  void ApplyTint();

  void Fields(FieldVisitor& visitor) override;
  void OnDisable() override;

  // Called by the UI system, in screen pixels, for a press that began on this control.
  virtual void PointerDown(glm::vec2 /*screen*/) {}
  virtual void PointerDrag(glm::vec2 /*screen*/) {}
  // releasedOver: the pointer came up over this control.
  virtual void PointerUp(glm::vec2 /*screen*/, bool /*releasedOver*/) {}

 private:
  friend class UiSystem;
  void SetPressed(bool pressed) { pressed_ = pressed; }

  bool pressed_ = false;
};

}  // namespace bonk
