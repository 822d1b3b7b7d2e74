/*
 * Keeps the coin total and the last loaded or written unlock record in static state shared by its
 * callers. The coin, merge and save functions go through EnsureInit, so the first use loads from
 * Prefs. The catalogues belong to the caller: merging copies saved state into them, and
 * SaveUnlockData writes them out and makes the result the new record. Merge must come before
 * saving, because saving an unmerged catalogue overwrites stored progress with the scene's values.
 */
#include "flow/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "flow/DamagedSave.h"
#include "flow/StringManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace bonk {
namespace {

GMCharacter* FindById(std::vector<GMCharacter>& items, UnlockId id) {
  const auto found =
      std::find_if(items.begin(), items.end(), [id](const GMCharacter& i) { return i.id == id; });
  return found == items.end() ? nullptr : &*found;
}

bool HoldsId(const std::vector<GMCharacter>& items, UnlockId id) {
  return std::any_of(items.begin(), items.end(), [id](const GMCharacter& i) { return i.id == id; });
}

}  // namespace

void PlayerData::Init(bool force) {
  if (init && !force) {
    return;
  }
  coins = Prefs::GetInt(StringManager::PF_USER_COINS, StringManager::PF_INT_DEFAULT);
  const std::string text =
      Prefs::GetString(StringManager::PF_LOCAL_DATA, StringManager::PF_DEFAULT_STRING);
  // The default text stands for an absent key. lcw is then left untouched, and while it is empty
  // Merge behaves as on a first start.
  if (text != StringManager::PF_DEFAULT_STRING) {
    try {
      lcw = LocalCharWeapon::FromJson(text);
    } catch (const std::runtime_error& error) {
      // FromJson throws before the assignment, so lcw keeps its earlier state. init is still set
      // below, so the next unforced call does not parse the bad text again.
      DamagedSave::SetAside(StringManager::PF_LOCAL_DATA, text, error.what());
    }
  }
  init = true;
}

int PlayerData::GetPlayerCoins() {
  EnsureInit();
  return coins;
}

void PlayerData::AddCoins(int amount) {
  EnsureInit();
  // Summed in 64 bits because int overflow is undefined: 2147483600 + 200 gives 2147483800, which
  // clamps to 2147483647.
  const std::int64_t total = std::int64_t{coins} + amount;
  coins = static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
  Prefs::SetInt(StringManager::PF_USER_COINS, coins);
  OnPlayerCoinsChanged.Invoke(coins);
}

void PlayerData::SaveUnlockData(const std::vector<GMCharacter>& characters,
                                const std::vector<GMCharacter>& weapons) {
  EnsureInit();
  LocalCharWeapon record{characters, weapons};
  if (lcw) {
    KeepUnknownEntries(record.character, lcw->character);
    KeepUnknownEntries(record.weapon, lcw->weapon);
  }
  const std::string json = record.ToJson();
  Log::Info("Data Saved: {}", json);
  Prefs::SetString(StringManager::PF_LOCAL_DATA, json);
  Prefs::Save();
  // The next merge in this run sees what was just written.
  lcw = std::move(record);
}

std::vector<GMCharacter>& PlayerData::GetCharactersFromLocal(std::vector<GMCharacter>& characters,
                                                             bool unlockAll) {
  EnsureInit();
  Merge(characters, lcw ? &lcw->character : nullptr, unlockAll, "character");
  return characters;
}

std::vector<GMCharacter>& PlayerData::GetWeaponsFromLocal(std::vector<GMCharacter>& weapon,
                                                          bool unlockAll) {
  EnsureInit();
  Merge(weapon, lcw ? &lcw->weapon : nullptr, unlockAll, "weapon");
  return weapon;
}

void PlayerData::ResetStaticState() {
  OnPlayerCoinsChanged.Clear();
  init = false;
  coins = 0;
  lcw.reset();
}

void PlayerData::EnsureInit() {
  if (!init) {
    Init(false);
  }
}

// A saved list takes precedence even when empty: unlockAll is then ignored, and items without an
// entry keep the amounts they came with.
void PlayerData::Merge(std::vector<GMCharacter>& catalogue, const std::vector<GMCharacter>* saved,
                       bool unlockAll, const char* kind) {
  if (saved) {
    for (const GMCharacter& entry : *saved) {
      GMCharacter* item = FindById(catalogue, entry.id);
      if (!item) {
        Log::Warning("Saved {} {} has no item in this scene's catalogue; its state is kept", kind,
                     ToString(entry.id));
        continue;
      }
      item->UnlockedAmount = entry.UnlockedAmount;
      item->regular = entry.regular;
    }
    return;
  }
  for (GMCharacter& item : catalogue) {
    item.UnlockedAmount = unlockAll || item.id == UnlockId::REG_1 ? 1.0f : 0.0f;
    // An id outside the enumeration prints as a number and so counts as not regular.
    item.regular = ToString(item.id).starts_with('R') ? 1 : 0;
  }
}

// HoldsId looks at the growing list, so an id repeated in previous is added once. With REG_1
// written and REG_1, EP_2 in previous, the result is REG_1, EP_2.
void PlayerData::KeepUnknownEntries(std::vector<GMCharacter>& written,
                                    const std::vector<GMCharacter>& previous) {
  for (const GMCharacter& entry : previous) {
    if (!HoldsId(written, entry.id)) {
      written.push_back(entry);
    }
  }
}

}  // namespace bonk
