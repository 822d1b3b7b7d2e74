// Death visuals of a character: tips it over, squashes it flat and hides its hammer and the
// circle under it; revival undoes all of that.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

class PlayerDeath : public Component {
 public:
  // The held hammer; set to the scene object of the model's held-item stand.
  Ref<GameObject> hammer;
  // The marker circle under the character.
  Ref<GameObject> baseCircle;

  void Die();
  void Revive();

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace bonk
