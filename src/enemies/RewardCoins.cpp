/*
 * Spins the coin each frame, stops it when it touches the ground and shrinks it on pick-up.
 * Landing and Dissolve need the body reference and throw when it is empty; spinning does without
 * it.
 */
#include "enemies/RewardCoins.h"

#include <fmt/format.h>

#include <glm/vec3.hpp>
#include <stdexcept>

#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace bonk {

void RewardCoins::Fields(FieldVisitor& visitor) {
  visitor.Field("rewardPrise", rewardPrise);
  visitor.Field("body", body);
  visitor.Field("speed", speed);
}

void RewardCoins::OnFrame() {
  const glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
  // The new turn is multiplied on the left, which keeps it about the world's up axis however the
  // coin is tilted.
  transform().SetRotation(AngleAxis(speed * Time::deltaTime, worldUp) * transform().Rotation());
}

void RewardCoins::OnCollisionEnter(const Collision& collision) {
  // The coin rests where it landed.
  if (collision.transform().gameObject().CompareTag(StringManager::TAG_GROUND)) {
    Body().isKinematic = true;
  }
}

void RewardCoins::Dissolve() {
  if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) {
    capsule->SetEnabled(false);
  }
  // Without its collider the coin could fall through the ground, so the body is frozen while it
  // shrinks.
  Body().constraints = RigidbodyConstraints::FreezeAll();
  StartRoutine(DissolveCoin());
}

RigidBody& RewardCoins::Body() const {
  if (RigidBody* found = body.Get()) {
    return *found;
  }
  throw std::runtime_error(fmt::format("{}: RewardCoins.body is empty", gameObject().Path()));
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
