/*
 * Pairs enemies with arrows by index and updates the pairs every frame. ShowArrows fills both
 * lists, and a pass does nothing while either is empty or the camera is gone. Otherwise the pass
 * hides an arrow or places it from its enemy's projected point, clamped to the limits that
 * OnFirstFrame must have set. The pass shares the holder's inverse turn with PlaceArrow and keeps
 * the last shown or hidden state of each arrow, to spare repeated SetActive calls.
 */
#include "camera_hud/DirectionArrows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "enemies/AIController.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/RectTransform.h"

namespace bonk {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

void DirectionArrows::OnFirstFrame() {
  // Upper limits for an arrow's position: a 1920 pixel width with an offset of 50 gives 1870, so x
  // stays within 50 to 1870.
  maxWidth = static_cast<float>(Screen::Width()) - offsetFromEdge;
  maxHeight = static_cast<float>(Screen::Height()) - offsetFromEdge;
}

void DirectionArrows::OnFrame() {
  CalculateArrowPositions();
}

void DirectionArrows::ShowArrows(const std::vector<Ref<AIController>>& array) {
  Transform* prefab = arrowPrefab.Get();
  if (!prefab) {
    throw std::runtime_error(gameObject().Path() + ": DirectionArrows.arrowPrefab names no arrow");
  }
  controllers = array;
  std::vector<Ref<RectTransform>> made;
  made.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    GameObject& arrow = Instantiate(prefab->gameObject(), &transform());
    arrow.transform().SetLocalScale(glm::vec3(1.0f));
    arrow.transform().SetLocalPosition(glm::vec3(0.0f));
    RectTransform* rect = arrow.GetComponent<RectTransform>();
    if (!rect) {
      throw std::runtime_error(prefab->gameObject().Path() +
                               ": the arrow template has no RectTransform");
    }
    made.push_back(*rect);
  }
  // Replaced only once the whole list is built, so a throw in the loop leaves the earlier arrows
  // in place.
  arrows = std::move(made);
}

void DirectionArrows::CalculateArrowPositions() {
  if (controllers.empty() || arrows.empty()) {
    return;
  }
  const Camera* camera = cam.Get();
  if (!camera) {
    return;
  }
  // The lists can differ in length, so only indices present in both are paired.
  const std::size_t count = std::min(controllers.size(), arrows.size());
  if (states_.size() != arrows.size()) {
    states_.assign(arrows.size(), ArrowState{});
  }
  // Placing moves only the arrows, never their holder: its turn holds for the whole pass.
  holderInverse_ = glm::inverse(transform().Rotation());
  holderInverseKnown_ = true;
  for (std::size_t i = 0; i < count; ++i) {
    // A destroyed enemy is as gone as a dead one.
    const AIController* enemy = controllers[i].Get();
    if (!enemy || !enemy->IsVisible(*camera)) {
      HideArrow(i);
      continue;
    }
    RectTransform* arrow = arrows[i].Get();
    if (!arrow) {
      continue;
    }
    ArrowState& state = states_[i];
    const Handle handle = arrows[i].GetHandle();
    // The handle is compared too, because a new set of arrows with the same count keeps the old
    // states; a mismatch makes the new arrow active and records it.
    if (state.hidden || state.arrow != handle) {
      arrow->gameObject().SetActive(true);
      state = ArrowState{handle, false};
    }
    PlaceArrow(*arrow, camera->WorldToScreenPoint(enemy->transform().Position()));
  }
  // Cleared so that a PlaceArrow call outside a pass cannot use an outdated inverse.
  holderInverseKnown_ = false;
}

void DirectionArrows::HideArrow(std::size_t index) {
  ArrowState& state = states_[index];
  const Handle handle = arrows[index].GetHandle();
  if (state.hidden && state.arrow == handle) {
    return;
  }
  RectTransform* arrow = arrows[index].Get();
  if (!arrow) {
    return;
  }
  arrow->gameObject().SetActive(false);
  state = ArrowState{handle, true};
}

void DirectionArrows::PlaceArrow(RectTransform& arrow, const glm::vec3& screenPoint) const {
  // std::clamp needs its lower bound no greater than its upper one, so offsetFromEdge must not
  // exceed maxWidth or maxHeight.
  const float cx = std::clamp(screenPoint.x, offsetFromEdge, maxWidth);
  const float cy = std::clamp(screenPoint.y, offsetFromEdge, maxHeight);
  arrow.anchoredPosition = {cx, cy};
  const float tilt = CalculateNewRotationFromPos(glm::vec3(cx, cy, 0.0f));
  // The depth, not the screen y, goes first: the arrow leans with how far ahead the enemy is.
  const float angle =
      rotationOffset + std::atan2(screenPoint.z, screenPoint.x) * kRadiansToDegrees + tilt;
  // With rotationOffset at -90, equal positive x and depth give 45 degrees and mid-height adds no
  // tilt: the angle is -45, so the turn about z is +45.
  const glm::quat turn = glm::angleAxis(glm::radians(-angle), glm::vec3(0, 0, 1));
  Transform& turned = arrow.transform();
  if (holderInverseKnown_ && turned.Parent() == &transform()) {
    // The same steps as SetRotation, so the same bits.
    turned.SetLocalUnitRotation(glm::normalize(holderInverse_ * turn));
    return;
  }
  turned.SetRotation(turn);
}

float DirectionArrows::CalculateNewRotationFromPos(const glm::vec3& rect) const {
  const int half = Screen::Width() / 2;
  const float a = rect.x > static_cast<float>(half) ? 45.0f : -45.0f;
  const float t = std::clamp(rect.y / static_cast<float>(Screen::Height()), 0.0f, 1.0f);
  // Runs linearly from a at the bottom to -a at the top. On the right half of a 1080 pixel high
  // screen, y = 270 gives t = 0.25 and 45 - 90 * 0.25 = 22.5 degrees; the left half, exact middle
  // included, mirrors the sign.
  return a + (-a - a) * t;
}

void DirectionArrows::Fields(FieldVisitor& visitor) {
  visitor.Field("cam", cam);
  visitor.Field("arrowPrefab", arrowPrefab);
  visitor.Field("offsetFromEdge", offsetFromEdge);
  visitor.Field("rotationOffset", rotationOffset);
  visitor.Field("controllers", controllers);
  visitor.Field("arrows", arrows);
  visitor.Field("maxWidth", maxWidth);
  visitor.Field("maxHeight", maxHeight);
}

}  // namespace bonk
