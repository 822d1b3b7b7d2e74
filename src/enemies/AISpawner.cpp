#include "enemies/AISpawner.h"

#include "enemies/AIController.h"
#include "platform/core/FieldVisitor.h"
#include "player/PlayerController.h"

namespace bonk {

void AISpawner::StartAllAIMovement(bool b) {
  for (const Ref<AIController>& ai : ais) {
    ai->SetIsMove(b);
  }
}

void AISpawner::PlayerIsRevived() {
  for (const Ref<AIController>& ai : ais) {
    ai->SetOnRandomPath();
  }
}

void AISpawner::ReportingADeath() {
  totalAI = totalAI - 1;
  OnAiGetKilled.Invoke(totalAI);
}

void AISpawner::Fields(FieldVisitor& visitor) {
  visitor.Field("controller", controller);
  visitor.Field("aiCount", aiCount);
}

}  // namespace bonk
