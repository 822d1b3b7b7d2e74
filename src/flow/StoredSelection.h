// The equipped character and weapon, stored as UnlockId names under "selectedCharacter" and
// "selectedWeapon".
#pragma once

#include <string_view>

#include "flow/UnlockId.h"

namespace bonk {

class StoredSelection {
 public:
  // The stored name, letter case ignored; REG_1 when absent. A text that names no identifier
  // is set aside under the key plus "_damaged" and REG_1 is used.
  static UnlockId Read(std::string_view key);
  // Stores the name; the store is not saved explicitly.
  static void Write(std::string_view key, UnlockId id);
};

}  // namespace bonk
