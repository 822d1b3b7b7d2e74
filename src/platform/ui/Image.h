// A picture over its rectangle: a sprite (none draws a plain colour), an optional material,
// a colour, and a fill amount that shows only part of it (bars, countdowns, stars).
#pragma once

#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImageFill.h"

namespace bonk {

class Image : public Graphic {
 public:
  AssetPath sprite;
  // An empty name means the plain UI look.
  Material material;
  ImageFill fill;

  float FillAmount() const { return ClampFillAmount(fillAmount_); }
  void SetFillAmount(float amount) { fillAmount_ = ClampFillAmount(amount); }
  // The shown part of the unit square; see ImageFill.
  std::vector<glm::vec2> FillShape() const { return fill.Shape(FillAmount()); }
  void FillShape(std::vector<glm::vec2>& shape) const { fill.Shape(FillAmount(), shape); }

  void Fields(FieldVisitor& visitor) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace bonk
