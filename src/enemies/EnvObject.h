// A breakable piece of scenery: a hammer's hit window scatters its pieces, about half of the
// objects drop their coin, and the pieces shrink away after a while.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

class RigidBody;

class EnvObject : public Component {
 public:
  // Seconds the pieces lie about before they shrink.
  static constexpr float kDissolveDelay = 3.0f;
  // A random draw above this releases the coin.
  static constexpr float kCoinChance = 0.5f;

  // A hidden child released on breaking.
  Ref<GameObject> coinObject;
  // The pieces; each also carries a mesh collider.
  std::vector<Ref<RigidBody>> bodies;
  // Strength of the breaking impulse.
  float force = 0.0f;
  bool giveCoins = false;

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;

  // Breaks the object once; later calls do nothing.
  void ExplodeTheObject();
  bool IsBroken() const { return broken_; }

 private:
  void ReleaseCoin();
  void ThrowPieces();
  Routine MakeObjectDissolve();

  bool broken_ = false;
};

}  // namespace bonk
