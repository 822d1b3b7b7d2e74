// Sets a stored text that the game cannot use aside under a backup key, so that a damaged
// save never stops the game from starting and the player's data is still there to recover.
#pragma once

#include <string>
#include <string_view>

namespace bonk {

class DamagedSave {
 public:
  static constexpr std::string_view kBackupSuffix = "_damaged";

  // "localSavedData" -> "localSavedData_damaged".
  static std::string BackupKey(std::string_view key);
  // Copies text to the backup key, removes the key so that the default applies from now on,
  // and logs one error naming the key and the problem.
  static void SetAside(std::string_view key, std::string_view text, std::string_view problem);
};

}  // namespace bonk
