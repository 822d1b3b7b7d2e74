// The shipped game scene with its spawner rewritten to hold one harmless level of any size,
// its spawn points scattered over the roaming disc, and play already started: a world where
// that many enemies roam, for timing whole frames.
#pragma once

#include <filesystem>

#include "platform/core/World.h"

namespace bonk {

class AISpawner;

class CrowdLevel {
 public:
  CrowdLevel(int enemies, unsigned seed);
  ~CrowdLevel();

  CrowdLevel(const CrowdLevel&) = delete;
  CrowdLevel& operator=(const CrowdLevel&) = delete;

  void Tick();
  int AliveEnemies() const;
  AISpawner& Spawner() const;
  // Every enemy counts as having reached its first roam target, so it looks for prey.
  void EndFirstRoams();

 private:
  static void ResetGameState();
  void ScatterSpawnPoints(int enemies, unsigned seed);

  std::filesystem::path dataFolder_;
  World world_;
};

}  // namespace bonk
