// The purchase buttons under one tab of the shop: a random-unlock button and an ad button,
// shown and hidden as a group.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace bonk {

class Tab : public Component {
 public:
  Ref<GameObject> btnContainer;
  Ref<Button> normalPurchase;
  Ref<Button> watchAdButton;
  // Whether the shown group has a locked regular item to draw; set only by OpenButtons and
  // SetLockedTotal.
  bool btnActive = true;

  void OnEnable() override;
  // total: the number of locked regular items of the shown group.
  void OpenButtons(int total);
  // OpenButtons without the log line and without showing the group, for counts that change
  // while the shop stays open.
  void SetLockedTotal(int total);
  // The random-unlock button is tappable only while there is something to draw and the
  // player can pay for it.
  void RefreshButton();

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
