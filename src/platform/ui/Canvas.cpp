/*
 * Converts between screen pixels and canvas units and keeps the canvas listed with the UI system
 * while it is enabled. The scale is worked out from the current fields and screen size at each
 * call, so a resize needs no notification. Unusable settings are reported once on creation but not
 * changed; ScaleFactor() falls back to 1 for them each time.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace bonk {
namespace {

constexpr std::array<std::string_view, 2> kScaleModeNames = {"ScaleWithScreenSize",
                                                             "ConstantPixelSize"};

// Not-a-number fails the comparison and infinity the second test, so a value that passes can be
// divided by.
bool Positive(float value) {
  return value > 0.0f && std::isfinite(value);
}

}  // namespace

std::span<const std::string_view> EnumNames(CanvasScaleMode) {
  return kScaleModeNames;
}

float Canvas::ScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
    return Positive(scaleFactor) ? scaleFactor : 1.0f;
  }
  if (!Positive(referenceResolution.x) || !Positive(referenceResolution.y)) {
    return 1.0f;
  }
  const float match =
      std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  const float logWidth = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
  // Blending logarithms multiplies the ratios: with a screen twice as wide and half as high as the
  // reference, the logs are 1 and -1, and a match of 0.5 gives 2^0 = 1.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::CanvasRect() const {
  const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  // A 540 x 1200 screen at the default settings has scale 0.5, so the canvas measures 1080 x 2400
  // units.
  return {glm::vec2(0.0f), screen / ScaleFactor()};
}

void Canvas::Fields(FieldVisitor& visitor) {
  visitor.Field("scaleMode", scaleMode);
  visitor.Field("referenceResolution", referenceResolution);
  visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
  visitor.Field("scaleFactor", scaleFactor);
  visitor.Field("sortingOrder", sortingOrder);
}

void Canvas::OnCreate() {
  const std::string where = gameObject().Path();
  if (scaleMode == CanvasScaleMode::ScaleWithScreenSize &&
      (!Positive(referenceResolution.x) || !Positive(referenceResolution.y))) {
    Log::Error(
        "{}#Canvas.referenceResolution: both sides must be positive, got ({}, {}); "
        "drawing at one pixel per unit",
        where, referenceResolution.x, referenceResolution.y);
  }
  if (scaleMode == CanvasScaleMode::ConstantPixelSize && !Positive(scaleFactor)) {
    Log::Error("{}#Canvas.scaleFactor: must be positive, got {}; drawing at one pixel per unit",
               where, scaleFactor);
  }
}

void Canvas::OnEnable() {
  world().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // Looked up with a null check: when there is no UI system, there is no list to leave.
  if (UiSystem* system = world().FindSystem<UiSystem>()) {
    system->RemoveCanvas(*this);
  }
}

}  // namespace bonk
