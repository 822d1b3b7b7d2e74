#include "enemies/RewardCoins.h"

#include <glm/vec3.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"

namespace bonk {

void RewardCoins::Fields(FieldVisitor& visitor) {
  visitor.Field("rewardPrise", rewardPrise);
  visitor.Field("body", body);
}

void RewardCoins::Dissolve() {
  if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) {
    capsule->SetEnabled(false);
  }
  body->constraints = RigidbodyConstraints::FreezeAll();
  StartRoutine(DissolveCoin());
}

Routine RewardCoins::DissolveCoin() {
  float t = 0.0f;
  for (;;) {
    transform().SetLocalScale(glm::vec3(1.0f - Clamp01(t)));
    t += Time::deltaTime;
    co_await EndOfFrame();
    if (t > 1.0f) {
      co_return;
    }
  }
}

}  // namespace bonk
