// The level's enemy spawner: picks the level's record by the stored level number, creates
// its enemies at the spawn points, each in a random character with a random item and with
// the level's difficulty or a milder one, starts and restarts them, and announces the number
// still alive after every death.
#pragma once

#include <vector>

#include "enemies/AIDifficulty.h"
#include "enemies/EnemyGrid.h"
#include "enemies/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/MeshSource.h"

namespace bonk {

class AIController;
class PlayerController;
class Transform;

class AISpawner : public Component {
 public:
  AISpawner();

  // Handlers receive the number of enemies left.
  using OnAIDies = Event<int>;
  static inline OnAIDies OnAiGetKilled;

  Ref<PlayerController> controller;
  std::vector<LevelData> levels;
  // The enemy template.
  Ref<AIController> aiPrefab;
  Ref<Transform> aiParent;
  // Enemy i is created at spawn point i.
  std::vector<Ref<Transform>> spawnPoints;
  // Editor drawing only.
  Color spawnBoxColor{kGreen};
  MeshSource pointDisplayMesh;
  // Copied from the current level's record at the first frame.
  AIDifficulty difficulty = AIDifficulty::HarmLess;
  int totalAIForDifficulty = 0;
  // How many enemies the level has.
  int aiCount = 8;
  // The level's enemies in creation order; dead ones stay listed.
  std::vector<Ref<AIController>> ais;
  // Indices of the enemies that get the level's difficulty.
  std::vector<int> aiArray;
  // Enemies not yet reported dead.
  int totalAI = 0;

  // Populates the level. Throws std::runtime_error naming the spawner and the record when
  // the scene data cannot make the level (no records, too few spawn points, more difficult
  // enemies than enemies), before any enemy is created.
  void OnFirstFrame() override;
  void OnValidate() override;
  void OnDrawGizmos(Gizmos& gizmos) override;
  void Fields(FieldVisitor& visitor) override;

  // Every listed enemy, dead ones included.
  void StartAllAIMovement(bool b);
  void ReportingADeath();
  // Every listed enemy, dead ones included, sets off on a new roam.
  void PlayerIsRevived();
  // A new array of the listed enemies.
  std::vector<Ref<AIController>> AIS() const { return ais; }
  int TotalAICount() const { return aiCount; }

  // The listed enemies filed by where they stand, for the target search. Filed afresh at the
  // first search of each frame; later in the frame the enemies report their own steps.
  const EnemyGrid& SearchGrid();
  // Files every listed enemy where it stands now, for a search that must see enemies moved
  // by hand since the frame's first search.
  void RefileEnemies();
  // An enemy's step, so that searches later in the same frame see where it now stands.
  void EnemyMoved(AIController& enemy);

  // Back to start-of-run values, for tests that simulate a fresh app start.
  static void ResetStaticState() { OnAiGetKilled.Clear(); }

 private:
  void SetLevelData();
  void CheckLevelData(int index) const;
  void ClearTheList();
  AIController& GetNewAI(int i);
  AIDifficulty CalculateDifficulty(int i) const;

  // The roaming disc with a margin; enemies beyond it share the edge cells.
  EnemyGrid searchGrid_;
  // The enemy filed under each entry of the grid, to recognise a stale report.
  std::vector<const AIController*> filed_;
  long filedFrame_ = -1;
};

}  // namespace bonk
