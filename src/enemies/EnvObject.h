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
  // A hidden child released on breaking.
  Ref<GameObject> coinObject;
  std::vector<Ref<RigidBody>> bodies;
  float force = 0.0f;
  bool giveCoins = false;

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;

  void ExplodeTheObject();

 private:
  Routine MakeObjectDissolve();
};

}  // namespace bonk
