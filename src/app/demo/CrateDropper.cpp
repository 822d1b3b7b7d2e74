/*
 * The first frame starts one coroutine, which copies the crate template at a random offset and
 * heading and then sleeps for interval seconds.
 */
#include "app/demo/CrateDropper.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"

namespace bonk {

void CrateDropper::Fields(FieldVisitor& v) {
  v.Field("crate", crate);
  v.Field("interval", interval);
  v.Field("count", count);
  v.Field("spread", spread);
}

void CrateDropper::OnFirstFrame() {
  StartRoutine(DropCrates());
}

Routine CrateDropper::DropCrates() {
  // Tested again after each wait, so a template destroyed meanwhile ends the dropping quietly.
  // With the defaults, ten crates span nine waits, 4.5 seconds.
  while (dropped_ < count && crate) {
    const glm::vec3 offset(Random::Range(-spread, spread), 0.0f, Random::Range(-spread, spread));
    GameObject& copy = Instantiate(*crate, nullptr);
    copy.transform().SetPosition(transform().Position() + offset);
    copy.transform().SetEulerAngles({0.0f, Random::Range(0.0f, 90.0f), 0.0f});
    ++dropped_;
    co_await WaitSeconds(interval);
  }
}

}  // namespace bonk
