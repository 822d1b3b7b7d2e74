/*
 * Scales the turn rate by the step's deltaTime: at 90 degrees per second, a 0.02 second step turns
 * 1.8 degrees.
 */
#include "app/demo/Spinner.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace bonk {

void Spinner::Fields(FieldVisitor& v) {
  v.Field("degreesPerSecond", degreesPerSecond);
}

void Spinner::OnPhysicsStep() {
  transform().Rotate(degreesPerSecond * Time::deltaTime);
}

}  // namespace bonk
