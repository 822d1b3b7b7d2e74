#include "platform/physics/SceneWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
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

// The boxes come in the world's order, as Bullet's own loop would have them: the broadphase
// files them in the order they are set.
void SceneWorld::updateAabbs() {
  if (moversShuffled_) {
    std::sort(movers_.begin(), movers_.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    moversShuffled_ = false;
  }
  for (btCollisionObject* object : movers_) {
    if (object->isActive()) {
      updateSingleAabb(object);
    }
  }
}

// Whether an object moves inside the step is settled when it enters: a body that turns
// kinematic or dynamic leaves the world and comes back.
void SceneWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  if (btRigidBody* body = btRigidBody::upcast(object)) {
    Track(*body);
  }
  if (MovesInsideTheStep(*object)) {
    movers_.push_back(object);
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

SceneWorld::BodySlot* SceneWorld::SlotOf(const btCollisionObject& object) {
  const int slot = object.getUserIndex3();
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) {
    return nullptr;
  }
  BodySlot& found = slots_[static_cast<std::size_t>(slot)];
  return found.body == &object ? &found : nullptr;
}

void SceneWorld::Track(btRigidBody& body) {
  if (SlotOf(body)) {
    return;
  }
  int slot = 0;
  if (freeSlots_.empty()) {
    slot = static_cast<int>(slots_.size());
    slots_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  BodySlot& taken = slots_[static_cast<std::size_t>(slot)];
  taken = BodySlot{};
  taken.body = &body;
  body.setUserIndex3(slot);
}

void SceneWorld::Forget(btCollisionObject& object) {
  std::erase(movers_, &object);
  moversShuffled_ = true;
  BodySlot* slot = SlotOf(object);
  if (!slot) {
    return;
  }
  *slot = BodySlot{};
  freeSlots_.push_back(object.getUserIndex3());
  object.setUserIndex3(-1);
}

bool SceneWorld::WouldSaveTheSame(const BodySlot& slot, btScalar step) {
  const btRigidBody& body = *slot.body;
  return slot.stillSaved && slot.step == step && Same(body.getWorldTransform(), slot.pose) &&
         Same(body.getInterpolationWorldTransform(), slot.pose) &&
         Same(body.getLinearVelocity(), slot.linear) &&
         Same(body.getAngularVelocity(), slot.angular) &&
         Same(body.getInterpolationLinearVelocity(), slot.linear) &&
         Same(body.getInterpolationAngularVelocity(), slot.angular);
}

// Bullet's own loop over the bodies alone, except that a body whose save would write what it
// already holds is left alone: crate pieces wait as kinematic bodies for most of a level. Each
// body's save touches only that body, so the order they come in does not matter.
void SceneWorld::saveKinematicState(btScalar step) {
  for (BodySlot& slot : slots_) {
    btRigidBody* body = slot.body;
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) {
      continue;
    }
    if (WouldSaveTheSame(slot, step)) {
      continue;
    }
    const bool still = Same(body->getWorldTransform(), body->getInterpolationWorldTransform());
    body->saveKinematicState(step);
    if (still && !body->getMotionState()) {
      slot.stillSaved = true;
      slot.step = step;
      slot.pose = body->getWorldTransform();
      slot.linear = body->getLinearVelocity();
      slot.angular = body->getAngularVelocity();
    }
  }
}

}  // namespace bonk
