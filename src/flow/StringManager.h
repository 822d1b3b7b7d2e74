// The game's shared constants: scene-object tags, preference keys with their defaults,
// prices and the unlock step.
#pragma once

#include <string_view>

#include "flow/UnlockId.h"

namespace bonk {

// Gathers constants shared across the game, so that code which writes a preference and code which
// reads it agree on the key and the default. The PF_ keys name data already in the preference
// store, so changing a key's text leaves earlier saves unread.
struct StringManager {
  static constexpr std::string_view TAG_AI = "Ai";
  static constexpr std::string_view TAG_GROUND = "ground";
  static constexpr std::string_view TAG_PLAYER = "Player";
  static constexpr std::string_view TAG_ENV_OBJ = "envObj";
  static constexpr std::string_view TAG_OBSTACLES = "Obstacle";

  static constexpr std::string_view PF_SOUND_LEVEL = "soundLevel";
  static constexpr std::string_view PF_MUSIC_LEVEL = "musicLevel";
  static constexpr std::string_view PF_LEVEL_DISPLAY = "levelDisplay";
  static constexpr std::string_view PF_LEVEL_LOAD = "levelLoad";
  static constexpr std::string_view PF_USER_COINS = "userCoins";
  static constexpr std::string_view PF_RATE_CLICK = "RATE_CLICK";
  static constexpr std::string_view PF_SELECTED_CHAR = "selectedCharacter";
  static constexpr std::string_view PF_SELECTED_WEAPON = "selectedWeapon";
  static constexpr std::string_view PF_LOCAL_DATA = "localSavedData";
  static constexpr std::string_view PF_UNLOCK_IN_PROGRESS = "unlockInProgress";

  // Readers compare against this text to detect an absent key, so real data must not equal it.
  static constexpr std::string_view PF_DEFAULT_STRING = "default";
  // The name of the identifier with value 0.
  static constexpr std::string_view PF_DEFAULT_ID = kUnlockIdNames[0];
  static constexpr int PF_INT_DEFAULT = 0;
  static constexpr float PF_DEFAULT_VOLUME_LEVEL = 0.5f;
  static constexpr int WIN_COIN_PRICE = 200;
  static constexpr int REGULAR_PRICE = 250;
  static constexpr int SHOP_AD_REWARD = 150;
  // Progress added per win. 0.25 is exact in binary, so four steps from zero make exactly 1.0 and
  // meet the progress >= 1.0 test.
  static constexpr float RANDOM_UNLOCK_RATE = 0.25f;
  static constexpr float scaleIncrement = 2.0f;
};

}  // namespace bonk
