/*
 * Hands a material's fields to a visitor under fixed names.
 */
#include "platform/render/Material.h"

namespace bonk {

void Material::Fields(FieldVisitor& visitor) {
  visitor.Field("name", name);
  visitor.Field("color", color);
  visitor.Field("texture", texture);
}

}  // namespace bonk
