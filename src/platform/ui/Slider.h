// A value between minValue and maxValue, shown by a fill rectangle and a handle, and set by
// dragging along the slider. onValueChanged runs with the new value only when the value
// really changes, whether code or the pointer changed it.
#pragma once

#include <span>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace bonk {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

std::span<const std::string_view> EnumNames(SliderDirection);

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Stretched from the start of the slider up to the value.
  Ref<RectTransform> fillRect;
  // Placed at the value; dragging it moves the value without a jump.
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged{*this, "onValueChanged"};

  // Within the range (and whole, with wholeNumbers), however the range was changed.
  float Value() const { return Constrain(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);

  // Places the fill and the handle at the value; the UI system does it every frame.
  void UpdateVisuals();

  void Fields(FieldVisitor& visitor) override;
  void OnCreate() override;
  void PointerDown(glm::vec2 screen) override;
  void PointerDrag(glm::vec2 screen) override;

 private:
  float Constrain(float value) const;
  bool Vertical() const;
  bool Reversed() const;
  // Along the slider's axis, 0 to 1, in the rectangle the handle moves in.
  bool PointerToNormalized(glm::vec2 screen, float& normalized) const;
  RectTransform* DragArea() const;

  float value_ = 0.0f;
  // Where on the handle the drag took hold, as a share of the drag area.
  float grabOffset_ = 0.0f;
};

}  // namespace bonk
