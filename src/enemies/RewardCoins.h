// A coin released by broken scenery; the player picks it up by walking into it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class RigidBody;

class RewardCoins : public Component {
 public:
  // Coins the player receives for the pick-up.
  int rewardPrise = 0;
  Ref<RigidBody> body;

  void Fields(FieldVisitor& visitor) override;

  // Stops the coin where it is and shrinks it away.
  void Dissolve();

 private:
  Routine DissolveCoin();
};

}  // namespace bonk
