// What the player owns, for the whole run: the coin total (mirrored under "userCoins") and
// the saved unlock state of both catalogues (JSON under "localSavedData").
#pragma once

#include <optional>
#include <vector>

#include "flow/GMCharacter.h"
#include "flow/LocalCharWeapon.h"
#include "platform/core/Event.h"

namespace bonk {

class PlayerData {
 public:
  // Handlers receive the new coin total.
  using OnPlayerCoinsChanages = Event<int>;
  static inline OnPlayerCoinsChanages OnPlayerCoinsChanged;

  // Loads the coins and the saved unlock data; with force false only on the first call.
  // Saved data that cannot be read is set aside under "localSavedData_damaged" and play goes
  // on as on a first start.
  static void Init(bool force);
  static int GetPlayerCoins();
  // Negative to spend. The total saturates at the limits of a 32-bit integer.
  static void AddCoins(int amount);
  // Stores both catalogues and saves the store. Saved entries that have no item in these
  // catalogues are kept, so an item missing from one scene is not lost for good.
  static void SaveUnlockData(const std::vector<GMCharacter>& characters,
                             const std::vector<GMCharacter>& weapons);
  // Merge the saved unlock state into the catalogue in place and return it. Without saved
  // data only REG_1 is owned (every item with unlockAll) and REG_ items are regular.
  static std::vector<GMCharacter>& GetCharactersFromLocal(std::vector<GMCharacter>& characters,
                                                          bool unlockAll);
  static std::vector<GMCharacter>& GetWeaponsFromLocal(std::vector<GMCharacter>& weapon,
                                                       bool unlockAll);

  // Back to start-of-run values, for tests that simulate a fresh app start.
  static void ResetStaticState();

 private:
  static void EnsureInit();
  static void Merge(std::vector<GMCharacter>& catalogue, const std::vector<GMCharacter>* saved,
                    bool unlockAll, const char* kind);
  static void KeepUnknownEntries(std::vector<GMCharacter>& written,
                                 const std::vector<GMCharacter>& previous);

  static inline bool init = false;
  static inline int coins = 0;
  static inline std::optional<LocalCharWeapon> lcw;
};

}  // namespace bonk
