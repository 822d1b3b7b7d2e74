// Any text as the saved unlock data ("localSavedData") at the start of a run. Text that cannot
// be read is kept aside and the run goes on from the first-start state; text that can be read
// is merged; what the game then writes reads back the same after a restart.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "flow/DamagedSave.h"
#include "flow/GMCharacter.h"
#include "flow/LocalCharWeapon.h"
#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsLog.h"

namespace bonk::fuzz {
namespace {

namespace fs = std::filesystem;

// A preference store of its own in a temporary folder (in memory where /dev/shm exists: the
// store syncs every write), removed when the fuzzer ends normally.
class SavedGameFolder {
 public:
  SavedGameFolder() {
    Log::SetConsoleEnabled(false);
    PrefsLog::SetSink([](PrefsLog::Level, std::string_view) {});
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder_ = base / ("bonk-fuzz-saved-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    Prefs::Open(folder_ / "prefs.sqlite");
  }
  ~SavedGameFolder() {
    Prefs::Close();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  SavedGameFolder(const SavedGameFolder&) = delete;
  SavedGameFolder& operator=(const SavedGameFolder&) = delete;

 private:
  fs::path folder_;
};

// The catalogues a scene brings: some identifiers, unlock state at zero. Saved entries for the
// identifiers left out stand for items of another scene.
std::vector<GMCharacter> Catalogue(std::initializer_list<UnlockId> ids) {
  std::vector<GMCharacter> items;
  for (const UnlockId id : ids) {
    GMCharacter item;
    item.id = id;
    item.displayText = ToString(id);
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<GMCharacter> Characters() {
  return Catalogue({UnlockId::REG_1, UnlockId::REG_2, UnlockId::REG_4, UnlockId::EP_1});
}

std::vector<GMCharacter> Weapons() {
  return Catalogue({UnlockId::REG_1, UnlockId::EP_2, UnlockId::EP_9});
}

bool SameState(const GMCharacter& a, const GMCharacter& b) {
  return a.id == b.id && a.UnlockedAmount == b.UnlockedAmount && a.regular == b.regular;
}

bool SameStates(const std::vector<GMCharacter>& a, const std::vector<GMCharacter>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameState);
}

void ExpectFirstStart(const std::vector<GMCharacter>& catalogue) {
  for (const GMCharacter& item : catalogue) {
    const float owned = item.id == UnlockId::REG_1 ? 1.0f : 0.0f;
    const int regular = ToString(item.id).starts_with("REG_") ? 1 : 0;
    Expect(item.UnlockedAmount == owned && item.regular == regular,
           "without readable saved data only REG_1 is owned", ToString(item.id));
  }
}

// The catalogue after merging entries that were read: the last entry for an id wins.
std::vector<GMCharacter> Merged(std::vector<GMCharacter> catalogue,
                                const std::vector<GMCharacter>& saved) {
  for (const GMCharacter& entry : saved) {
    for (GMCharacter& item : catalogue) {
      if (item.id == entry.id) {
        item.UnlockedAmount = entry.UnlockedAmount;
        item.regular = entry.regular;
      }
    }
  }
  return catalogue;
}

// What a save writes: the catalogue, then saved entries of items it does not hold, once each.
std::vector<GMCharacter> Written(std::vector<GMCharacter> catalogue,
                                 const std::vector<GMCharacter>& saved) {
  for (const GMCharacter& entry : saved) {
    const bool held = std::any_of(catalogue.begin(), catalogue.end(),
                                  [&](const GMCharacter& item) { return item.id == entry.id; });
    if (!held) {
      catalogue.push_back(entry);
    }
  }
  return catalogue;
}

void StartRun(std::string_view text) {
  static const SavedGameFolder folder;
  const std::string backupKey = DamagedSave::BackupKey(StringManager::PF_LOCAL_DATA);
  Prefs::DeleteAll();
  Prefs::SetString(StringManager::PF_LOCAL_DATA, text);
  Expect(Prefs::GetString(StringManager::PF_LOCAL_DATA) == text,
         "the store gives back the text it was given");

  std::optional<LocalCharWeapon> readable;
  try {
    readable = LocalCharWeapon::FromJson(text);
  } catch (const std::runtime_error& error) {
    Expect(*error.what() != '\0', "a refused record says why");
  }
  const bool isDefault = text == StringManager::PF_DEFAULT_STRING;

  PlayerData::ResetStaticState();
  PlayerData::Init(true);
  std::vector<GMCharacter> characters = Characters();
  std::vector<GMCharacter> weapons = Weapons();
  PlayerData::GetCharactersFromLocal(characters, false);
  PlayerData::GetWeaponsFromLocal(weapons, false);

  LocalCharWeapon previous;
  if (readable && !isDefault) {
    Expect(Prefs::GetString(StringManager::PF_LOCAL_DATA) == text, "readable saved data stays");
    Expect(!Prefs::HasKey(backupKey), "readable saved data is not set aside");
    Expect(SameStates(characters, Merged(Characters(), readable->character)),
           "saved characters merge into the catalogue");
    Expect(SameStates(weapons, Merged(Weapons(), readable->weapon)),
           "saved weapons merge into the catalogue");
    previous = *readable;
  } else {
    if (!isDefault) {
      Expect(Prefs::GetString(backupKey) == text, "unreadable saved data is kept aside whole");
      Expect(!Prefs::HasKey(StringManager::PF_LOCAL_DATA), "unreadable saved data is dropped");
    }
    ExpectFirstStart(characters);
    ExpectFirstStart(weapons);
  }

  PlayerData::SaveUnlockData(characters, weapons);
  const std::string saved = Prefs::GetString(StringManager::PF_LOCAL_DATA);
  LocalCharWeapon reread;
  try {
    reread = LocalCharWeapon::FromJson(saved);
  } catch (const std::runtime_error& error) {
    Fail("the game cannot read what it saved", error.what());
  }
  Expect(SameStates(reread.character, Written(characters, previous.character)),
         "saved characters read back the same", saved);
  Expect(SameStates(reread.weapon, Written(weapons, previous.weapon)),
         "saved weapons read back the same", saved);

  PlayerData::ResetStaticState();
  std::vector<GMCharacter> charactersAfter = Characters();
  std::vector<GMCharacter> weaponsAfter = Weapons();
  PlayerData::GetCharactersFromLocal(charactersAfter, false);
  PlayerData::GetWeaponsFromLocal(weaponsAfter, false);
  Expect(SameStates(charactersAfter, characters) && SameStates(weaponsAfter, weapons),
         "a restart finds the unlock state that was saved", saved);
}

}  // namespace
}  // namespace bonk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bonk::fuzz::StartRun(bonk::fuzz::AsText(data, size));
  return 0;
}
