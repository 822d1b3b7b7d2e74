/*
 * Keeps the purchase buttons in step with two conditions: a locked item left to draw, remembered
 * in btnActive, and enough coins, read afresh at every refresh. Enabling hides the group until
 * OpenButtons shows it.
 */
#include "shop/Tab.h"

#include "flow/PlayerData.h"
#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "util/Extension.h"

namespace bonk {

void Tab::OnEnable() {
  Extension::Close(btnContainer);
  RefreshButton();
}

void Tab::OpenButtons(int total) {
  Log::Info("{0}:{1}", gameObject().Name(), total);
  SetLockedTotal(total);
  Extension::Open(btnContainer);
}

void Tab::SetLockedTotal(int total) {
  // A negative total leaves btnActive as it was.
  if (total > 0) {
    btnActive = true;
  } else if (total == 0) {
    btnActive = false;
  }
  if (normalPurchase) {
    normalPurchase->interactable = btnActive;
  }
  if (watchAdButton) {
    watchAdButton->interactable = btnActive;
  }
  // Narrows the random-unlock button, just set from btnActive alone, by the coin balance; the ad
  // button costs no coins.
  RefreshButton();
}

void Tab::RefreshButton() {
  if (!normalPurchase) {
    return;
  }
  normalPurchase->interactable =
      btnActive && PlayerData::GetPlayerCoins() >= StringManager::REGULAR_PRICE;
}

void Tab::Fields(FieldVisitor& visitor) {
  visitor.Field("btnContainer", btnContainer);
  visitor.Field("normalPurchase", normalPurchase);
  visitor.Field("watchAdButton", watchAdButton);
}

}  // namespace bonk
