// One arrow per enemy of the level, kept at the screen edge towards every living enemy the
// camera cannot see. Positions are screen pixels: the arrows' parent must put an anchored
// position of (0, 0) at the bottom-left corner of the screen, one unit per pixel.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Ref.h"

namespace bonk {

class AIController;
class Camera;
class RectTransform;
class Transform;

class DirectionArrows : public Component {
 public:
  Ref<Camera> cam;
  // A UI element with a screen rectangle.
  Ref<Transform> arrowPrefab;
  // Pixels kept between an arrow and the screen edge.
  float offsetFromEdge = 0.0f;
  // Degrees added to every arrow's angle, tuned against the arrow's artwork.
  float rotationOffset = -90.0f;
  // Enemy i owns arrow i.
  std::vector<Ref<AIController>> controllers;
  std::vector<Ref<RectTransform>> arrows;
  float maxWidth = 0.0f;
  float maxHeight = 0.0f;

  void OnFirstFrame() override;
  void OnFrame() override;
  void Fields(FieldVisitor& visitor) override;

  // Once per level: keeps the enemies and makes one arrow for each.
  void ShowArrows(const std::vector<Ref<AIController>>& array);
  void CalculateArrowPositions();
  // The tilt in degrees for a clamped screen position; reads only its x and y.
  float CalculateNewRotationFromPos(const glm::vec3& rect) const;
  // Puts an arrow at the edge for an enemy projected at screenPoint (x, y in pixels, z the
  // depth in front of the camera) and turns it.
  void PlaceArrow(RectTransform& arrow, const glm::vec3& screenPoint) const;

 private:
  // What this component last did to arrow i: an arrow it hid stays hidden, untouched, while
  // its enemy stays out of the picture, and one it showed is not shown again. The arrows are
  // this component's own: nothing else shows or hides them.
  struct ArrowState {
    Handle arrow;
    bool hidden = false;
  };

  // Hides the arrow unless this component hid that same arrow last time.
  void HideArrow(std::size_t index);

  std::vector<ArrowState> states_;
  // The inverse of the holder's world turn during a pass over the arrows: a child of the
  // holder is turned with the steps SetRotation takes, without asking the holder each time.
  glm::quat holderInverse_{1.0f, 0.0f, 0.0f, 0.0f};
  bool holderInverseKnown_ = false;
};

}  // namespace bonk
