// A coin released by broken scenery: it drops, rests where it lands, spins, and shrinks away
// when the player picks it up by walking into it.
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
  // Spin in degrees per second about the world's up axis.
  float speed = 0.0f;

  void Fields(FieldVisitor& visitor) override;
  void OnFrame() override;
  void OnCollisionEnter(const Collision& collision) override;

  // Stops the coin where it is and shrinks it away; it stays in the scene, nearly invisible.
  void Dissolve();

 private:
  RigidBody& Body() const;
  Routine DissolveCoin();
};

}  // namespace bonk
