// The level's enemy spawner: starts and restarts its enemies, knows how many the level was
// populated with, and announces the number still alive after every death.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace bonk {

class AIController;
class PlayerController;

class AISpawner : public Component {
 public:
  // Handlers receive the number of enemies left.
  using OnAIDies = Event<int>;
  static inline OnAIDies OnAiGetKilled;

  Ref<PlayerController> controller;
  // How many enemies the level has.
  int aiCount = 8;
  // The level's enemies in creation order; dead ones stay listed.
  std::vector<Ref<AIController>> ais;
  // Enemies not yet reported dead.
  int totalAI = 0;

  int TotalAICount() const { return aiCount; }
  // Every listed enemy, dead ones included.
  void StartAllAIMovement(bool b);
  void ReportingADeath();
  void PlayerIsRevived();

  void Fields(FieldVisitor& visitor) override;

  // Back to start-of-run values, for tests that simulate a fresh app start.
  static void ResetStaticState() { OnAiGetKilled.Clear(); }
};

}  // namespace bonk
