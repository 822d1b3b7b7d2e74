/*
 * Moves the equipped ids between the preference store and UnlockId, falling back to the default
 * when the stored text does not parse.
 */
#include "flow/StoredSelection.h"

#include <stdexcept>
#include <string>

#include "flow/DamagedSave.h"
#include "flow/StringManager.h"
#include "platform/prefs/Prefs.h"
#include "util/Utility.h"

namespace bonk {

UnlockId StoredSelection::Read(std::string_view key) {
  const std::string text = Prefs::GetString(key, StringManager::PF_DEFAULT_ID);
  try {
    return Utility::ParseEnum<UnlockId>(text);
  } catch (const std::invalid_argument& error) {
    DamagedSave::SetAside(key, text, error.what());
    // The default comes from the name table, so this parse does not throw.
    return Utility::ParseEnum<UnlockId>(StringManager::PF_DEFAULT_ID);
  }
}

void StoredSelection::Write(std::string_view key, UnlockId id) {
  Prefs::SetString(key, ToString(id));
}

}  // namespace bonk
