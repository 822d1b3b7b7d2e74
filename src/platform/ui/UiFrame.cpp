/*
 * Works out where UI rectangles land on screen, and maps points both ways between local units and
 * pixels. FrameOf climbs from an object to the nearest canvas or the root, then FrameIn applies
 * each level's rectangle on the way back down. Each frame's matrix already includes its parents',
 * so a single multiplication reaches the screen. Nothing is cached here: a frame is a snapshot,
 * outdated once a transform, an anchor or the screen size changes.
 */
#include "platform/ui/UiFrame.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bonk {
namespace {

glm::mat3 Translation(glm::vec2 offset) {
  glm::mat3 m(1.0f);
  // glm matrices are indexed by column, so this sets the third column, the offset.
  m[2] = glm::vec3(offset, 1.0f);
  return m;
}

glm::mat3 RotationAndScale(float c, float s, glm::vec2 scale) {
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  return m;
}

// The turn about z of a transform (where it sends the x axis) as its cosine and sine.
glm::vec2 TurnAboutZ(const Transform& transform) {
  const glm::quat rotation = transform.LocalRotation();
  // Unturned, the x axis stays exactly (1, +0): the angle is +0, whose cosine and sine are
  // exactly 1 and +0, so the trigonometry is skipped without changing a bit.
  if (rotation.w == 1.0f && rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f) {
    return {1.0f, 0.0f};
  }
  // Only the x axis's direction in the xy plane counts; a tilt out of that plane does not shorten
  // the rectangle.
  const glm::vec3 x = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  const float radians = std::atan2(x.y, x.x);
  return {std::cos(radians), std::sin(radians)};
}

UiFrame ScreenFrame() {
  return {glm::mat3(1.0f), Rect{glm::vec2(0.0f), glm::vec2(static_cast<float>(Screen::Width()),
                                                           static_cast<float>(Screen::Height()))}};
}

}  // namespace

glm::vec2 UiFrame::ToScreen(glm::vec2 local) const {
  const glm::vec3 p = toScreen * glm::vec3(local, 1.0f);
  return {p.x, p.y};
}

std::array<glm::vec2, 4> UiFrame::ScreenCorners() const {
  const glm::vec2 low = rect.min;
  const glm::vec2 high = rect.Max();
  return {ToScreen(low), ToScreen({high.x, low.y}), ToScreen(high), ToScreen({low.x, high.y})};
}

Rect UiFrame::ScreenBounds() const {
  const std::array<glm::vec2, 4> corners = ScreenCorners();
  glm::vec2 low = corners[0];
  glm::vec2 high = corners[0];
  for (const glm::vec2& corner : corners) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  return {low, high - low};
}

bool UiFrame::ToLocal(glm::vec2 screen, glm::vec2& local) const {
  // Inverting a matrix with a determinant near zero would divide by almost nothing, so the
  // caller's point is left unset instead.
  if (std::abs(glm::determinant(toScreen)) < 1e-12f) {
    return false;
  }
  const glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen, 1.0f);
  local = {p.x, p.y};
  return true;
}

bool UiFrame::Contains(glm::vec2 screen) const {
  glm::vec2 local;
  // The order matters: local has no value unless ToLocal succeeds.
  return ToLocal(screen, local) && rect.Contains(local);
}

float UiFrame::Scale() const {
  return glm::length(glm::vec2(toScreen[0][0], toScreen[0][1]));
}

UiFrame CanvasFrame(const Canvas& canvas) {
  const float scale = canvas.ScaleFactor();
  glm::mat3 m(1.0f);
  m[0][0] = scale;
  m[1][1] = scale;
  return {m, canvas.CanvasRect()};
}

UiFrame RectFrame(const UiFrame& parent, const RectTransform& rect) {
  const glm::vec2 anchorLow = parent.rect.min + rect.anchorMin * parent.rect.size;
  const glm::vec2 anchorHigh = parent.rect.min + rect.anchorMax * parent.rect.size;
  // With equal anchors the size is just sizeDelta; with spread anchors it is added to the
  // stretched span. In an 800x600 parent starting at (0, 0), anchors and pivot at (0.5, 0.5),
  // sizeDelta (200, 100) and anchoredPosition (0, 50) give size (200, 100), pivotAt (400, 350) and
  // a rectangle starting at (-100, -50).
  const glm::vec2 size = anchorHigh - anchorLow + rect.sizeDelta;
  const glm::vec2 pivotAt =
      anchorLow + (anchorHigh - anchorLow) * rect.pivot + rect.anchoredPosition;
  const Transform& transform = rect.transform();
  const glm::vec3 scale = transform.LocalScale();
  const glm::vec2 turn = TurnAboutZ(transform);
  // Applied right to left: scale and turn about the pivot, then move it into place.
  const glm::mat3 local =
      Translation(pivotAt) * RotationAndScale(turn.x, turn.y, glm::vec2(scale.x, scale.y));
  return {parent.toScreen * local, Rect{-size * rect.pivot, size}};
}

UiFrame FrameOf(const GameObject& object) {
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    return CanvasFrame(*canvas);
  }
  const Transform* parent = object.transform().Parent();
  return FrameIn(object, parent ? FrameOf(parent->gameObject()) : ScreenFrame());
}

UiFrame FrameIn(const GameObject& object, const UiFrame& parentFrame) {
  // A nested canvas ignores the parent's frame and starts afresh from the screen.
  if (const Canvas* canvas = object.GetComponent<Canvas>()) {
    return CanvasFrame(*canvas);
  }
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
    return RectFrame(parentFrame, *rect);
  }
  return parentFrame;
}

}  // namespace bonk
