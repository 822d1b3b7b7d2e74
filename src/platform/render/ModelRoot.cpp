/*
 * Exposes the model path as the component's one visited field.
 */
#include "platform/render/ModelRoot.h"

namespace bonk {

void ModelRoot::Fields(FieldVisitor& visitor) {
  visitor.Field("model", model);
}

}  // namespace bonk
