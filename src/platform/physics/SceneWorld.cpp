#include "platform/physics/SceneWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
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

bool InWorldOrder(const btCollisionObject* a, const btCollisionObject* b) {
  return a->getWorldArrayIndex() < b->getWorldArrayIndex();
}

// What Bullet's island walk leaves on an object that joins no island.
void LeaveOutOfIslands(btCollisionObject& object) {
  object.setIslandTag(-1);
  object.setCompanionId(-2);
  object.setHitFraction(1.0f);
}

bool JoinsIslands(const btCollisionObject* object) {
  return object && !object->isStaticOrKinematicObject();
}

// Looking a pair up costs a few times what reading one in the list does.
constexpr std::size_t kPairReadsPerLookup = 4;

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
  KeepWorldOrder();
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
  if (object->isStaticOrKinematicObject()) {
    // Nothing reads these before the step's island walk would have set them.
    LeaveOutOfIslands(*object);
  } else {
    islanders_.push_back(object);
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

void SceneWorld::KeepWorldOrder() {
  if (!shuffled_) {
    return;
  }
  std::sort(movers_.begin(), movers_.end(), InWorldOrder);
  std::sort(islanders_.begin(), islanders_.end(), InWorldOrder);
  shuffled_ = false;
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
  std::erase(islanders_, &object);
  std::erase(unsettled_, &object);
  shuffled_ = true;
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

// Bullet's islands, with the same tags, unions and order, from the objects that can join one:
// a crowd of kinematic enemies and triggers is never walked. Whether an object joins is its
// flags when it entered, as those change only on the way back in.
void SceneWorld::calculateSimulationIslands() {
  KeepWorldOrder();
  for (btCollisionObject* object : unsettled_) {
    LeaveOutOfIslands(*object);
  }
  unsettled_.clear();
  int index = 0;
  for (btCollisionObject* object : islanders_) {
    object->setIslandTag(index++);
    object->setCompanionId(-1);
    object->setHitFraction(1.0f);
  }
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  islands.initUnionFind(index);
  UniteOverlappingPairs();
  UniteConstrainedAndPredicted();
  btUnionFind& unions = islands.getUnionFind();
  index = 0;
  for (btCollisionObject* object : islanders_) {
    object->setIslandTag(unions.find(index));
    unions.getElement(index).m_sz = object->getWorldArrayIndex();
    ++index;
  }
}

// Every overlapping pair of two objects that merge islands, in the pair list's order.
void SceneWorld::UniteOverlappingPairs() {
  std::vector<btBroadphaseProxy*> merging;
  for (btCollisionObject* object : islanders_) {
    if (object->mergesSimulationIslands() && object->getBroadphaseHandle()) {
      merging.push_back(object->getBroadphaseHandle());
    }
  }
  if (merging.size() < 2) {
    return;
  }
  const std::size_t couples = merging.size() * (merging.size() - 1) / 2;
  const auto pairs = static_cast<std::size_t>(getPairCache()->getNumOverlappingPairs());
  if (couples * kPairReadsPerLookup > pairs) {
    getSimulationIslandManager()->findUnions(getDispatcher(), this);
    return;
  }
  UniteThroughFewPairs(merging);
}

// Few objects merge islands: their pairs are looked up instead of reading the whole list.
void SceneWorld::UniteThroughFewPairs(const std::vector<btBroadphaseProxy*>& merging) {
  btOverlappingPairCache& cache = *getPairCache();
  const btBroadphasePair* first = cache.getOverlappingPairArrayPtr();
  places_.clear();
  for (std::size_t a = 0; a < merging.size(); ++a) {
    for (std::size_t b = a + 1; b < merging.size(); ++b) {
      if (const btBroadphasePair* pair = cache.findPair(merging[a], merging[b])) {
        places_.push_back(static_cast<int>(pair - first));
      }
    }
  }
  std::sort(places_.begin(), places_.end());
  btUnionFind& unions = getSimulationIslandManager()->getUnionFind();
  for (const int place : places_) {
    const btBroadphasePair& pair = first[place];
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    unions.unite(object0->getIslandTag(), object1->getIslandTag());
  }
}

void SceneWorld::UniteConstrainedAndPredicted() {
  btUnionFind& unions = getSimulationIslandManager()->getUnionFind();
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btPersistentManifold& manifold = *m_predictiveManifolds[i];
    if (JoinsIslands(manifold.getBody0()) && JoinsIslands(manifold.getBody1())) {
      unions.unite(manifold.getBody0()->getIslandTag(), manifold.getBody1()->getIslandTag());
    }
  }
  for (int i = 0; i < m_constraints.size(); ++i) {
    const btTypedConstraint& constraint = *m_constraints[i];
    const btRigidBody& a = constraint.getRigidBodyA();
    const btRigidBody& b = constraint.getRigidBodyB();
    if (constraint.isEnabled() && JoinsIslands(&a) && JoinsIslands(&b)) {
      unions.unite(a.getIslandTag(), b.getIslandTag());
    }
  }
}

// The solver hands kinematic bodies it used back with another companion than the island walk
// gives them; the next walk puts that right for them alone.
void SceneWorld::solveConstraints(btContactSolverInfo& info) {
  btDiscreteDynamicsWorld::solveConstraints(info);
  for (int i = 0; i < m_constraints.size(); ++i) {
    NoteSolved(m_constraints[i]->getRigidBodyA());
    NoteSolved(m_constraints[i]->getRigidBodyB());
  }
  // Contacts reach the solver only through islands with a body awake.
  const bool anyAwake =
      std::any_of(islanders_.begin(), islanders_.end(),
                  [](const btCollisionObject* object) { return object->isActive(); });
  if (!anyAwake && getSimulationIslandManager()->getSplitIslands()) {
    return;
  }
  btDispatcher& dispatcher = *getDispatcher();
  const int count = dispatcher.getNumManifolds();
  btPersistentManifold* const* manifolds = dispatcher.getInternalManifoldPointer();
  for (int i = 0; i < count; ++i) {
    NoteSolved(*manifolds[i]->getBody0());
    NoteSolved(*manifolds[i]->getBody1());
  }
}

void SceneWorld::NoteSolved(const btCollisionObject& object) {
  if (object.getCompanionId() == -2 || !object.isStaticOrKinematicObject()) {
    return;
  }
  const int place = object.getWorldArrayIndex();
  if (place < 0 || place >= getNumCollisionObjects()) {
    return;
  }
  btCollisionObject* inWorld = getCollisionObjectArray()[place];
  if (inWorld == &object) {
    unsettled_.push_back(inWorld);
  }
}

}  // namespace bonk
