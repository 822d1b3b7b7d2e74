/*
 * Decides which locked item the player works towards and records progress on it. A group from
 * GetAvailableUnlockableGroup can be offered to GetItemToUnlock, while the two Set methods write
 * an amount into a catalogue and save. The object holds references to the caller's catalogues, but
 * the goal itself lives in Prefs, so it carries over when a new UnlockProgression is built. Stored
 * progress and an item's UnlockedAmount are separate: advancing the goal leaves the catalogues
 * unchanged.
 */
#include "flow/UnlockProgression.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "flow/DamagedSave.h"
#include "flow/NothingFound.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "flow/UnlockProgressRecord.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"

namespace bonk {
namespace {

int CountLocked(const std::vector<GMCharacter>& items) {
  return static_cast<int>(std::count_if(items.begin(), items.end(),
                                        [](const GMCharacter& i) { return !i.IsUnlocked(); }));
}

void StoreRecord(const UnlockProgressRecord& record) {
  Prefs::SetString(StringManager::PF_UNLOCK_IN_PROGRESS, record.Format());
}

}  // namespace

UnlockProgression::UnlockProgression(std::vector<GMCharacter>& unlockCharacter,
                                     std::vector<GMCharacter>& unlockWeapons)
    : unlockCharacter_(unlockCharacter), unlockWeapons_(unlockWeapons) {}

// The requested kind is tried first, then the other. With weapon true, no locked weapons and 3
// locked characters, it returns the characters and sets isWeapon to false. Null means neither
// catalogue has a locked item.
std::vector<GMCharacter>* UnlockProgression::GetAvailableUnlockableGroup(bool& isWeapon,
                                                                         bool weapon) const {
  const int lockedWeapons = CountLocked(unlockWeapons_);
  Log::Info("Total: {0}, Weapon: {1}", lockedWeapons, weapon);
  const int lockedCharacters = CountLocked(unlockCharacter_);
  Log::Info("Total: {0}, Weapon: {1}", lockedCharacters, weapon);

  const auto weapons = [&] {
    isWeapon = true;
    return &unlockWeapons_;
  };
  const auto characters = [&] {
    isWeapon = false;
    return &unlockCharacter_;
  };
  if (weapon && lockedWeapons > 0) {
    return weapons();
  }
  if (lockedCharacters > 0) {
    return characters();
  }
  if (!weapon && lockedWeapons > 0) {
    return weapons();
  }
  isWeapon = false;
  return nullptr;
}

// A call that finds a goal in progress advances it, so call this once per win. With "c,REG_4,0.25"
// stored, it returns REG_4 at 0.25 and stores "c,REG_4,0.5".
UnlockGoal UnlockProgression::GetItemToUnlock(const std::vector<GMCharacter>& data,
                                              bool IsWeapon) const {
  const std::string text =
      Prefs::GetString(StringManager::PF_UNLOCK_IN_PROGRESS, StringManager::PF_DEFAULT_STRING);
  if (text == StringManager::PF_DEFAULT_STRING) {
    return StartNewGoal(data, IsWeapon);
  }
  UnlockProgressRecord record;
  try {
    record = UnlockProgressRecord::Parse(text);
  } catch (const std::invalid_argument& error) {
    DamagedSave::SetAside(StringManager::PF_UNLOCK_IN_PROGRESS, text, error.what());
    return StartNewGoal(data, IsWeapon);
  }
  // A finished goal stays stored until the next call, which replaces it here with one drawn from
  // data.
  if (record.progress >= 1.0f) {
    return StartNewGoal(data, IsWeapon);
  }
  // The goal in progress wins over the catalogue the caller offered.
  const std::vector<GMCharacter>& goalCatalogue = record.weapon ? unlockWeapons_ : unlockCharacter_;
  const GMCharacter* found = FindById(goalCatalogue, record.id);
  if (!found) {
    DamagedSave::SetAside(StringManager::PF_UNLOCK_IN_PROGRESS, text,
                          "the goal " + ToString(record.id) + " is not in the " +
                              (record.weapon ? "weapon" : "character") + " catalogue");
    return StartNewGoal(data, IsWeapon);
  }
  const float before = record.progress;
  record.progress += StringManager::RANDOM_UNLOCK_RATE;
  StoreRecord(record);
  UnlockGoal goal{*found, record.weapon};
  // goal.item is a copy, so the catalogue keeps its own amount.
  goal.item.UnlockedAmount = before;
  return goal;
}

GMCharacter UnlockProgression::GetRandomItem(const std::vector<GMCharacter>& data) {
  const bool anyWhollyLocked = std::any_of(data.begin(), data.end(),
                                           [](const GMCharacter& i) { return i.IsWhollyLocked(); });
  // Checked before drawing because the loop below ends only on an item that is not unlocked. Empty
  // data also throws here, so Range is not called with a size of zero.
  if (!anyWhollyLocked) {
    throw NothingFound("No item is found");
  }
  for (;;) {
    const GMCharacter& item =
        data[static_cast<std::size_t>(Random::Range(0, static_cast<int>(data.size())))];
    if (!item.IsUnlocked()) {
      return item;
    }
  }
}

void UnlockProgression::SetCharAsUnlocked(UnlockId id, float amount) {
  SetAsUnlocked(unlockCharacter_, id, amount, "character");
}

void UnlockProgression::SetWeaponAsUnlocked(UnlockId id, float amount) {
  SetAsUnlocked(unlockWeapons_, id, amount, "weapon");
}

const GMCharacter* UnlockProgression::FindById(const std::vector<GMCharacter>& items, UnlockId id) {
  const auto found =
      std::find_if(items.begin(), items.end(), [id](const GMCharacter& i) { return i.id == id; });
  return found == items.end() ? nullptr : &*found;
}

// Drawing comes first: if GetRandomItem throws, the stored goal stays as it was. isWeapon must
// match data, since the next call uses it to choose the catalogue to search.
UnlockGoal UnlockProgression::StartNewGoal(const std::vector<GMCharacter>& data, bool isWeapon) {
  const GMCharacter item = GetRandomItem(data);
  StoreRecord({isWeapon, item.id, StringManager::RANDOM_UNLOCK_RATE});
  return {item, isWeapon};
}

// The amount replaces the old one rather than adding to it. Both catalogues are saved because they
// share one stored record. An unknown id throws before anything is changed or written.
void UnlockProgression::SetAsUnlocked(std::vector<GMCharacter>& catalogue, UnlockId id,
                                      float amount, const char* kind) {
  const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                  [id](const GMCharacter& i) { return i.id == id; });
  if (found == catalogue.end()) {
    throw std::invalid_argument(std::string("No ") + kind + " " + ToString(id) +
                                " in the catalogue to unlock");
  }
  found->UnlockedAmount = amount;
  PlayerData::SaveUnlockData(unlockCharacter_, unlockWeapons_);
}

}  // namespace bonk
