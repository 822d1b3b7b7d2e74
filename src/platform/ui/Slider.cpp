/*
 * Keeps a value in a range and turns it into anchors for the fill and handle, and turns pointer
 * positions back into values. Pointer input goes through PointerToNormalized and
 * SetNormalizedValue to SetValue, which stores the value, moves the visuals and runs the event.
 * Readers get the stored value through Constrain, so a changed range takes effect at once.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bonk {
namespace {

constexpr std::array<std::string_view, 4> kDirectionNames = {"LeftToRight", "RightToLeft",
                                                             "BottomToTop", "TopToBottom"};

}  // namespace

std::span<const std::string_view> EnumNames(SliderDirection) {
  return kDirectionNames;
}

float Slider::Constrain(float value) const {
  // The limits may be given in either order, but std::clamp needs the lower one first.
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  const float clamped = std::clamp(value, low, high);
  return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValue(float value) {
  // NaN would pass through the clamp, be stored, and differ from any value it is compared with.
  if (std::isnan(value)) {
    return;
  }
  const float next = Constrain(value);
  if (next == Value()) {
    // value_ may lie outside a range that has since changed. With 8 stored and maxValue lowered to
    // 5, SetValue(7) gives 5, which Value() already reports: 5 is stored and no event runs.
    value_ = next;
    return;
  }
  // Stored before the event runs, so a handler that reads Value() sees the new value.
  value_ = next;
  UpdateVisuals();
  onValueChanged.Invoke(next);
}

void Slider::SetValueWithoutNotify(float value) {
  if (std::isnan(value)) {
    return;
  }
  value_ = Constrain(value);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) {
    return 0.0f;
  }
  // Also holds for a swapped range: from 10 to 0, the value 7 gives -3 / -10 = 0.3.
  return (Value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::Vertical() const {
  return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Slider::Reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
  const int axis = Vertical() ? 1 : 0;
  const float at = Reversed() ? 1.0f - NormalizedValue() : NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 low(0.0f);
    glm::vec2 high(1.0f);
    // A reversed fill grows from the far end: RightToLeft at 0.3 has at = 0.7 and spans 0.7 to 1.
    low[axis] = Reversed() ? at : 0.0f;
    high[axis] = Reversed() ? 1.0f : at;
    fill->anchorMin = low;
    fill->anchorMax = high;
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 low(0.0f);
    glm::vec2 high(1.0f);
    // Equal anchors on this axis leave the handle's length to its sizeDelta.
    low[axis] = at;
    high[axis] = at;
    handle->anchorMin = low;
    handle->anchorMax = high;
  }
}

RectTransform* Slider::DragArea() const {
  // The parent of the handle comes first, then the parent of the fill, since the anchors are
  // fractions of the parent; the slider's own rectangle is the last resort.
  for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
    if (!part) {
      continue;
    }
    if (Transform* parent = part->transform().Parent()) {
      if (RectTransform* area = parent->gameObject().GetComponent<RectTransform>()) {
        return area;
      }
    }
  }
  return gameObject().GetComponent<RectTransform>();
}

bool Slider::PointerToNormalized(glm::vec2 screen, float& normalized) const {
  const RectTransform* area = DragArea();
  if (!area) {
    return false;
  }
  const UiFrame frame = area->Frame();
  glm::vec2 local;
  const int axis = Vertical() ? 1 : 0;
  if (!frame.ToLocal(screen, local) || frame.rect.size[axis] <= 0.0f) {
    return false;
  }
  const float along = (local[axis] - frame.rect.min[axis]) / frame.rect.size[axis];
  normalized = Reversed() ? 1.0f - along : along;
  return true;
}

void Slider::PointerDown(glm::vec2 screen) {
  grabOffset_ = 0.0f;
  float pointer = 0.0f;
  if (!IsInteractable() || !PointerToNormalized(screen, pointer)) {
    return;
  }
  // Taking the handle keeps the value where it is; a tap on the track jumps there.
  if (RectTransform* handle = handleRect.Get(); handle && handle->ContainsScreenPoint(screen)) {
    // Gripping a handle at 0.5 with the pointer at 0.53 keeps 0.03, so dragging to 0.63 sets 0.6.
    grabOffset_ = pointer - NormalizedValue();
    return;
  }
  SetNormalizedValue(pointer);
}

void Slider::PointerDrag(glm::vec2 screen) {
  float pointer = 0.0f;
  if (IsInteractable() && PointerToNormalized(screen, pointer)) {
    // The pointer may be past either end here; SetNormalizedValue clamps the result.
    SetNormalizedValue(pointer - grabOffset_);
  }
}

void Slider::Fields(FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("minValue", minValue);
  visitor.Field("maxValue", maxValue);
  visitor.Field("wholeNumbers", wholeNumbers);
  visitor.Field("value", value_);
  visitor.Field("direction", direction);
  visitor.Field("fillRect", fillRect);
  visitor.Field("handleRect", handleRect);
  visitor.Field("onValueChanged", onValueChanged.bindings);
}

void Slider::OnCreate() {
  // The visitor is given value_ itself, so it is brought into the range here, without running the
  // event.
  value_ = Value();
  UpdateVisuals();
  onValueChanged.CheckBindings();
}

}  // namespace bonk
