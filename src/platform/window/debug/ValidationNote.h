// What running the validation hooks found: a hook that failed or logged a warning, or a value
// a hook changed (they lower values that do not fit, which a level builder wants to see).
#pragma once

#include <string>

namespace bonk {

struct ValidationNote {
  // "/Arena/Spawner ObjectSpawner"
  std::string where;
  std::string text;
  // False for a changed value, true for a failure or a logged warning or error.
  bool problem = false;
};

}  // namespace bonk
