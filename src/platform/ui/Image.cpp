/*
 * Exposes the image's settings after the base graphic's; the fill amount is visited unclamped, and
 * FillAmount() clamps it on reading.
 */
#include "platform/ui/Image.h"

namespace bonk {

void Image::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("sprite", sprite);
  visitor.Field("material", material);
  visitor.Field("fillAmount", fillAmount_);
  visitor.Field("fillMethod", fill.method);
  visitor.Field("fillOrigin", fill.origin);
  visitor.Field("fillClockwise", fill.clockwise);
}

}  // namespace bonk
