#include "enemies/AIController.h"

#include "enemies/AISpawner.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/AnimationManager.h"
#include "player/ObjectScaler.h"
#include "player/PlayerDeath.h"
#include "shop/ShopDisplay.h"
#include "util/Extension.h"
#include "util/Utility.h"

namespace bonk {

void AIController::OnFirstFrame() {
  moveSpeed = normalMoveSpeed;
  // The held item does not collide.
  if (auto* box = anim->display->gameObject().GetComponent<BoxCollider>()) {
    box->SetEnabled(false);
  }
  points = 1;
  first = true;
  alive = true;
  SelectARandomPosition();
}

void AIController::Fields(FieldVisitor& visitor) {
  visitor.Field("death", death);
  visitor.Field("body", body);
  visitor.Field("scaler", scaler);
  visitor.Field("collider", collider);
  visitor.Field("viewRadius", viewRadius);
}

void AIController::Die() {
  move = false;
  anim->StopAnimation();
  alive = false;
  body->constraints = RigidbodyConstraints::FreezeAll();
  collider->SetEnabled(false);
  scaler->StopScaling();
  death->Die();
  rendered->castShadows = false;
  SetNewPosition();
  papa->ReportingADeath();
  StartRoutine(HideTheEnemy());
  if (killAnimation) {
    StopRoutine(killAnimation);
  }
}

void AIController::SetOnRandomPath() {
  move = true;
  first = true;
  anim->PlayWalk();
  SelectARandomPosition();
}

void AIController::SetIsMove(bool value) {
  move = value;
  if (value) {
    anim->PlayWalk();
  } else {
    anim->StopAnimation();
  }
}

void AIController::SelectARandomPosition() {
  const glm::vec3 v = Utility::RandomVector(kRoamRadius);
  targetPosition = {v.x + kArenaCentreX, kRoamHeight, v.z};
}

void AIController::SetNewPosition() {
  Transform& own = transform();
  own.SetLocalPosition(own.LocalPosition() + glm::vec3(0.0f, kDeathLift, 0.0f));
  Transform& model = anim->transform();
  const glm::vec3 modelPosition = model.LocalPosition();
  model.SetLocalPosition({modelPosition.x, kDeadModelHeight, modelPosition.z});
}

Routine AIController::HideTheEnemy() {
  co_await WaitSeconds(kHideDelay);
  const glm::vec3 s = transform().LocalScale();
  float t = 0.0f;
  for (;;) {
    transform().SetLocalScale(s * (1.0f - Clamp01(t)));
    t += Time::deltaTime;
    co_await EndOfFrame();
    if (t > 1.0f) {
      Extension::Close(*this);
      co_return;
    }
  }
}

}  // namespace bonk
