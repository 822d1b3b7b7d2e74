// The current unlock goal and its progress, stored under "unlockInProgress" as
// "<c or w>,<UnlockId name>,<progress>", e.g. "c,REG_4,0.25".
#pragma once

#include <string>
#include <string_view>

#include "flow/UnlockId.h"

namespace bonk {

struct UnlockProgressRecord {
  // The goal's catalogue: weapons ("w") or characters ("c").
  bool weapon = false;
  UnlockId id = UnlockId::REG_1;
  // The goal's progress after the latest win.
  float progress = 0.0f;

  // The progress has a point as decimal separator and no trailing zeros: 0.25, 0.5, 1.
  std::string Format() const;
  // Throws std::invalid_argument naming the problem when the text is not such a record.
  static UnlockProgressRecord Parse(std::string_view text);
};

}  // namespace bonk
