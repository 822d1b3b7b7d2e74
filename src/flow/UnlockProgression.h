// Which item each won level brings a quarter closer, and marking items owned. It works on
// the game manager's two catalogues, which it only borrows.
#pragma once

#include <vector>

#include "flow/GMCharacter.h"
#include "flow/UnlockGoal.h"
#include "flow/UnlockId.h"

namespace bonk {

class UnlockProgression {
 public:
  UnlockProgression(std::vector<GMCharacter>& unlockCharacter,
                    std::vector<GMCharacter>& unlockWeapons);

  // The catalogue to progress in, the preferred kind first when it has locked items; null
  // when everything is owned. isWeapon tells which catalogue was returned.
  std::vector<GMCharacter>* GetAvailableUnlockableGroup(bool& isWeapon, bool weapon) const;
  // Continues the goal in progress (from whichever catalogue it belongs to) or picks a new one
  // from data, and stores the record advanced by one step. A record that cannot be used is
  // set aside under "unlockInProgress_damaged" and a new goal is picked.
  UnlockGoal GetItemToUnlock(const std::vector<GMCharacter>& data, bool IsWeapon) const;
  // A random wholly locked item; throws NothingFound ("No item is found") when there is none.
  static GMCharacter GetRandomItem(const std::vector<GMCharacter>& data);

  // Both save the two catalogues at once. Throw std::invalid_argument for an id that is not
  // in the catalogue.
  void SetCharAsUnlocked(UnlockId id, float amount);
  void SetWeaponAsUnlocked(UnlockId id, float amount);

 private:
  static const GMCharacter* FindById(const std::vector<GMCharacter>& items, UnlockId id);
  static UnlockGoal StartNewGoal(const std::vector<GMCharacter>& data, bool isWeapon);
  void SetAsUnlocked(std::vector<GMCharacter>& catalogue, UnlockId id, float amount,
                     const char* kind);

  std::vector<GMCharacter>& unlockCharacter_;
  std::vector<GMCharacter>& unlockWeapons_;
};

}  // namespace bonk
