/*
 * Turns a point count into a target scale and moves the object there over several frames.
 * ScaleObject sets up the start, target and duration, and OnFrame advances scaleLerpT from 0 to 1
 * while scaling is set. StopScaling leaves the size where it is, while ScalingEnding jumps to the
 * target.
 */
#include "player/ObjectScaler.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bonk {

void ObjectScaler::ScaleObject(int newPoints, float initScale, float time) {
  if (newPoints == points) {
    return;
  }
  // A character that lost points (a revived player) keeps the size it had reached.
  const int p = std::max(newPoints, points);
  const float pf = static_cast<float>(p);
  // With 5 points and initScale 0.5 this is 1 + 2 * 0.5 = 2. The factor is capped at the point
  // count, so 2 points with initScale 5 give 2 and not 5.
  const float f = Clamp(1.0f + (pf / pointToScaleDivisor) * initScale, 1.0f, pf);
  destinationScale = ClampMagnitude(glm::vec3(f), kMaxScaleLength);

  const glm::vec3 current = transform().LocalScale();
  oldScale = current;
  increasing = true;
  // Already at the target, so there is nothing to ease. Starting from a smaller scale makes the
  // same easing play as a pulse back to the current size.
  if (glm::length(destinationScale - current) < kVectorEpsilon) {
    increasing = false;
    oldScale *= kPulseShrink;
  }
  points = p;
  scaleLerpT = 0.0f;
  timeToComplete = time;
  scaling = true;
}

void ObjectScaler::StopScaling() {
  scaling = false;
}

void ObjectScaler::ScalingEnding() {
  scaling = false;
  transform().SetLocalScale(destinationScale);
}

void ObjectScaler::SetBlankMaterial() {
  auto* renderer = gameObject().GetComponentInChildren<SkinnedMeshRenderer>();
  if (!renderer) {
    return;
  }
  // Saved before the swap, as RemoveBlankMaterial puts back whatever this list holds.
  materials = renderer->materials;
  renderer->materials.assign(materials.size(), blankMaterial);
}

void ObjectScaler::RemoveBlankMaterial() {
  auto* renderer = gameObject().GetComponentInChildren<SkinnedMeshRenderer>();
  if (!renderer) {
    return;
  }
  renderer->materials = materials;
}

void ObjectScaler::OnFrame() {
  if (!scaling) {
    return;
  }
  // The curve is not clamped: an overshooting curve makes the character overshoot.
  const float eased = curve.Evaluate(scaleLerpT);
  transform().SetLocalScale(oldScale + (destinationScale - oldScale) * eased);
  scaleLerpT += Time::deltaTime / timeToComplete;
  // Ends exactly on the target, whatever value the curve has at its end.
  if (scaleLerpT >= 1.0f) {
    scaling = false;
    transform().SetLocalScale(destinationScale);
  }
}

void ObjectScaler::Fields(FieldVisitor& visitor) {
  visitor.Field("increasing", increasing);
  visitor.Field("blankMaterial", blankMaterial);
  visitor.Field("curve", curve);
  visitor.Field("destinationScale", destinationScale);
  visitor.Field("oldScale", oldScale);
}

}  // namespace bonk
