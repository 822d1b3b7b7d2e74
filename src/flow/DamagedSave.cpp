#include "flow/DamagedSave.h"

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace bonk {

std::string DamagedSave::BackupKey(std::string_view key) {
  return std::string(key) + std::string(kBackupSuffix);
}

void DamagedSave::SetAside(std::string_view key, std::string_view text, std::string_view problem) {
  const std::string backup = BackupKey(key);
  Prefs::SetString(backup, text);
  Prefs::DeleteKey(key);
  Log::Error("Saved value \"{}\" is damaged ({}); kept under \"{}\", going on from the default",
             key, problem, backup);
}

}  // namespace bonk
