// The home screen, shown while the player waits to start a level. It shows the coin total and
// follows every change of it while shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class Label;

class HomeScreen : public Component {
 public:
  Ref<Label> coins;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& visitor) override;

  // The handler of the coin total's change.
  void SetCoins(int value);
};

}  // namespace bonk
