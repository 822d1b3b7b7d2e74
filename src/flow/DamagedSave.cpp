#include "flow/DamagedSave.h"

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace bonk {

std::string DamagedSave::BackupKey(std::string_view key) {
  // Appended in place: the sum of two temporaries trips a false overread report of GCC 12
  // once the whole program is optimised together.
  std::string backup(key);
  backup += kBackupSuffix;
  return backup;
}

void DamagedSave::SetAside(std::string_view key, std::string_view text, std::string_view problem) {
  const std::string backup = BackupKey(key);
  Prefs::SetString(backup, text);
  Prefs::DeleteKey(key);
  Log::Error("Saved value \"{}\" is damaged ({}); kept under \"{}\", going on from the default",
             key, problem, backup);
}

}  // namespace bonk
