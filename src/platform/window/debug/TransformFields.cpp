#include "platform/window/debug/TransformFields.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"

namespace bonk {

void TransformFields(Transform& transform, FieldVisitor& visitor) {
  glm::vec3 position = transform.LocalPosition();
  glm::quat rotation = transform.LocalRotation();
  glm::vec3 scale = transform.LocalScale();
  visitor.Field("position", position);
  visitor.Field("rotation", rotation);
  visitor.Field("scale", scale);
  // Only what the visitor changed is set, so that reading marks nothing for a refresh.
  if (position != transform.LocalPosition()) {
    transform.SetLocalPosition(position);
  }
  if (rotation != transform.LocalRotation()) {
    transform.SetLocalRotation(rotation);
  }
  if (scale != transform.LocalScale()) {
    transform.SetLocalScale(scale);
  }
}

}  // namespace bonk
