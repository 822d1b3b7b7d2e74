// One level's record: its difficulty, how many of its enemies get that difficulty and how
// many enemies it has. Edited in the scene as the spawner's list of levels.
#pragma once

#include "enemies/AIDifficulty.h"

namespace bonk {

class FieldVisitor;

struct LevelData {
  AIDifficulty difficulty = AIDifficulty::HarmLess;
  // Enemies of the level that get `difficulty`; the rest get a milder one.
  int totalDifficult = 5;
  int totalAI = 15;

  void Fields(FieldVisitor& visitor);

  friend bool operator==(const LevelData&, const LevelData&) = default;
};

}  // namespace bonk
