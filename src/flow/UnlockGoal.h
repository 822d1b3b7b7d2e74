// The item a won level progresses towards, and whether it is a weapon.
#pragma once

#include "flow/GMCharacter.h"

namespace bonk {

struct UnlockGoal {
  // Its UnlockedAmount is the goal's progress before this win.
  GMCharacter item;
  bool isWeapon = false;
};

}  // namespace bonk
