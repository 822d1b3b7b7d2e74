#include "platform/physics/SceneWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstring>

#include "platform/physics/PhysicsProxy.h"

namespace bonk {
namespace {

bool Same(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

bool Same(const btVector3& a, const btVector3& b) {
  return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

}  // namespace

// Only dynamic bodies move inside the step, and character controllers are placed by their
// sweeps; everything else had its box refreshed by the sync when it moved.
bool SceneWorld::MovesInsideTheStep(const btCollisionObject& object) {
  const auto* proxy = static_cast<const PhysicsProxy*>(object.getUserPointer());
  return !proxy || proxy->IsDynamic() || proxy->GetKind() == PhysicsProxy::Kind::Character;
}

void SceneWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (object->isActive() && MovesInsideTheStep(*object)) {
      updateSingleAabb(object);
    }
  }
}

void SceneWorld::removeCollisionObject(btCollisionObject* object) {
  Forget(*object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void SceneWorld::removeRigidBody(btRigidBody* body) {
  Forget(*body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

const SceneWorld::StillSave* SceneWorld::SaveOf(const btCollisionObject& object) const {
  const int slot = object.getUserIndex3();
  if (slot < 0 || slot >= static_cast<int>(stillSaves_.size())) {
    return nullptr;
  }
  const StillSave& save = stillSaves_[static_cast<std::size_t>(slot)];
  return save.body == &object ? &save : nullptr;
}

void SceneWorld::Remember(btRigidBody& body, const StillSave& save) {
  int slot = body.getUserIndex3();
  if (!SaveOf(body)) {
    if (freeSaves_.empty()) {
      slot = static_cast<int>(stillSaves_.size());
      stillSaves_.emplace_back();
    } else {
      slot = freeSaves_.back();
      freeSaves_.pop_back();
    }
    body.setUserIndex3(slot);
  }
  stillSaves_[static_cast<std::size_t>(slot)] = save;
}

void SceneWorld::Forget(btCollisionObject& object) {
  if (!SaveOf(object)) {
    return;
  }
  const int slot = object.getUserIndex3();
  stillSaves_[static_cast<std::size_t>(slot)].body = nullptr;
  freeSaves_.push_back(slot);
  object.setUserIndex3(-1);
}

bool SceneWorld::WouldSaveTheSame(const btRigidBody& body, btScalar step) const {
  const StillSave* found = SaveOf(body);
  if (!found) {
    return false;
  }
  const StillSave& save = *found;
  return save.step == step && Same(body.getWorldTransform(), save.pose) &&
         Same(body.getInterpolationWorldTransform(), save.pose) &&
         Same(body.getLinearVelocity(), save.linear) &&
         Same(body.getAngularVelocity(), save.angular) &&
         Same(body.getInterpolationLinearVelocity(), save.linear) &&
         Same(body.getInterpolationAngularVelocity(), save.angular);
}

// Bullet's own loop, except that a body whose save would write what it already holds is
// left alone: crate pieces wait as kinematic bodies for most of a level.
void SceneWorld::saveKinematicState(btScalar step) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) {
      continue;
    }
    if (WouldSaveTheSame(*body, step)) {
      continue;
    }
    const bool still = Same(body->getWorldTransform(), body->getInterpolationWorldTransform());
    body->saveKinematicState(step);
    if (still && !body->getMotionState()) {
      Remember(*body, StillSave{body, body->getWorldTransform(), step, body->getLinearVelocity(),
                                body->getAngularVelocity()});
    }
  }
}

}  // namespace bonk
