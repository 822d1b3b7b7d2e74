// The saved unlock state of both catalogues, written as JSON under "localSavedData".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flow/GMCharacter.h"

namespace bonk {

struct LocalCharWeapon {
  std::vector<GMCharacter> character;
  std::vector<GMCharacter> weapon;

  // Members in declaration order; references as the path of the object they name, or null.
  std::string ToJson() const;
  // Reads back id, UnlockedAmount and regular of every entry. Throws std::runtime_error naming
  // the place and the problem when the text is not such a record.
  static LocalCharWeapon FromJson(std::string_view text);
};

}  // namespace bonk
