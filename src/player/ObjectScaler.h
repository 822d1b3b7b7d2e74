// Grows a character with its points: eases its local scale towards a size worked out from the
// highest point count it has reached, or plays a short pulse when the size cannot change.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Curve.h"
#include "platform/render/Material.h"

namespace bonk {

class ObjectScaler : public Component {
 public:
  static constexpr float pointToScaleDivisor = 2.5f;
  // No character grows longer than this scale vector.
  static constexpr float kMaxScaleLength = 10.0f;
  // A pulse starts from this fraction of the current size.
  static constexpr float kPulseShrink = 0.8f;

  // The last accepted request was real growth (false when it pulsed).
  bool increasing = false;
  Material blankMaterial;
  Curve curve;
  float timeToComplete = 0.0f;
  glm::vec3 destinationScale{0.0f};
  glm::vec3 oldScale{0.0f};
  float scaleLerpT = 0.0f;
  bool scaling = false;
  // The highest point count scaled to so far; never goes down.
  int points = 1;
  // The skinned mesh's own materials while the blank one is on.
  std::vector<Material> materials;

  void ScaleObject(int newPoints, float initScale, float time);
  void StopScaling();
  void ScalingEnding();
  // Swap every material of the first skinned mesh below this object for blankMaterial, and
  // back.
  void SetBlankMaterial();
  void RemoveBlankMaterial();

  void OnFrame() override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
