/*
 * Keeps a coin label in step with the player's total. Enabling subscribes to the change event and
 * then reads the stored value once, because changes made while the screen was disabled were not
 * heard; disabling unsubscribes again.
 */
#include "screens/HomeScreen.h"

#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Label.h"
#include "screens/IfSet.h"

namespace bonk {

void HomeScreen::OnEnable() {
  PlayerData::OnPlayerCoinsChanged.Add(this, &HomeScreen::SetCoins);
  SetCoins(Prefs::GetInt(StringManager::PF_USER_COINS, StringManager::PF_INT_DEFAULT));
}

void HomeScreen::OnDisable() {
  PlayerData::OnPlayerCoinsChanged.Remove(this, &HomeScreen::SetCoins);
}

void HomeScreen::SetCoins(int value) {
  IfSet(coins, [value](Label& label) { label.Format("{0}", value); });
}

void HomeScreen::Fields(FieldVisitor& visitor) {
  visitor.Field("coins", coins);
}

}  // namespace bonk
