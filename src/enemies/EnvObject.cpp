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
namespace {

constexpr float kDissolveDelay = 3.0f;

}  // namespace

void EnvObject::OnCreate() {
  giveCoins = Random::Range(0.0f, 1.0f) > 0.5f;
}

void EnvObject::Fields(FieldVisitor& visitor) {
  visitor.Field("coinObject", coinObject);
  visitor.Field("bodies", bodies);
  visitor.Field("force", force);
}

void EnvObject::ExplodeTheObject() {
  if (giveCoins && coinObject) {
    Extension::Open(coinObject);
    // The coin stays behind when the object disappears.
    coinObject->transform().SetParent(nullptr, true);
  }
  if (auto* box = gameObject().GetComponent<BoxCollider>()) {
    box->SetEnabled(false);
  }
  for (const Ref<RigidBody>& piece : bodies) {
    const float r = Random::Range(-1.0f, 1.0f);
    piece->isKinematic = false;
    piece->AddForce(glm::vec3(1.0f) * r * force * Time::deltaTime, ForceMode::Impulse);
  }
  StartRoutine(MakeObjectDissolve());
}

Routine EnvObject::MakeObjectDissolve() {
  co_await WaitSeconds(kDissolveDelay);
  for (const Ref<RigidBody>& piece : bodies) {
    piece->isKinematic = true;
    if (auto* mesh = piece->gameObject().GetComponent<MeshCollider>()) {
      mesh->SetEnabled(false);
    }
  }
  float t = 0.0f;
  while (t <= 1.0f) {
    for (const Ref<RigidBody>& piece : bodies) {
      piece->transform().SetLocalScale(glm::vec3(1.0f - t));
    }
    t += Time::deltaTime;
    co_await EndOfFrame();
  }
  Extension::Close(*this);
}

}  // namespace bonk
