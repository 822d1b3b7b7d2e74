#include "enemies/EnvObject.h"

#include <glm/vec3.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "util/Extension.h"

namespace bonk {

void EnvObject::OnCreate() {
  giveCoins = Random::Range(0.0f, 1.0f) > kCoinChance;
}

void EnvObject::Fields(FieldVisitor& visitor) {
  visitor.Field("coinObject", coinObject);
  visitor.Field("bodies", bodies);
  visitor.Field("force", force);
  visitor.Field("giveCoins", giveCoins);
}

void EnvObject::ExplodeTheObject() {
  // Two hit windows can report the object in the same physics step, before its box is gone.
  if (broken_) {
    return;
  }
  broken_ = true;
  if (giveCoins) {
    ReleaseCoin();
  }
  // No hammer catches it again.
  if (auto* box = gameObject().GetComponent<BoxCollider>()) {
    box->SetEnabled(false);
  }
  ThrowPieces();
  StartRoutine(MakeObjectDissolve());
}

void EnvObject::ReleaseCoin() {
  if (!coinObject) {
    return;
  }
  Extension::Open(coinObject);
  // The coin stays behind when the object disappears.
  coinObject->transform().SetParent(nullptr, true);
}

void EnvObject::ThrowPieces() {
  const glm::vec3 diagonal(1.0f);
  for (const Ref<RigidBody>& piece : bodies) {
    if (!piece) {
      continue;
    }
    const float r = Random::Range(-1.0f, 1.0f);
    piece->isKinematic = false;
    piece->AddForce(diagonal * r * force * Time::deltaTime, ForceMode::Impulse);
  }
}

Routine EnvObject::MakeObjectDissolve() {
  co_await WaitSeconds(kDissolveDelay);
  for (const Ref<RigidBody>& piece : bodies) {
    if (!piece) {
      continue;
    }
    piece->isKinematic = true;
    if (auto* mesh = piece->gameObject().GetComponent<MeshCollider>()) {
      mesh->SetEnabled(false);
    }
  }
  // Absolute scales from 1 to 0, whatever the pieces' scale before.
  float t = 0.0f;
  while (t <= 1.0f) {
    const float s = 1.0f - t;
    for (const Ref<RigidBody>& piece : bodies) {
      if (piece) {
        piece->transform().SetLocalScale(glm::vec3(s));
      }
    }
    t += Time::deltaTime;
    co_await EndOfFrame();
  }
  Extension::Close(*this);
}

}  // namespace bonk
