/*
 * Hands the six freeze flags to a field visitor under fixed names, by reference to the members or
 * by value as the visitor takes them.
 */
#include "platform/physics/RigidbodyConstraints.h"

#include "platform/core/FieldVisitor.h"

namespace bonk {

void RigidbodyConstraints::Fields(FieldVisitor& v) {
  v.Field("freezePositionX", freezePositionX);
  v.Field("freezePositionY", freezePositionY);
  v.Field("freezePositionZ", freezePositionZ);
  v.Field("freezeRotationX", freezeRotationX);
  v.Field("freezeRotationY", freezeRotationY);
  v.Field("freezeRotationZ", freezeRotationZ);
}

}  // namespace bonk
