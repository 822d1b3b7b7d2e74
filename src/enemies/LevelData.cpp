/*
 * Hands the record's three values to a visitor, each under its own name.
 */
#include "enemies/LevelData.h"

#include "platform/core/FieldVisitor.h"

namespace bonk {

void LevelData::Fields(FieldVisitor& visitor) {
  visitor.Field("difficulty", difficulty);
  visitor.Field("totalDifficult", totalDifficult);
  visitor.Field("totalAI", totalAI);
}

}  // namespace bonk
