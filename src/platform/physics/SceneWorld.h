// The Bullet world of a physics scene, with the per-step chores that the scene's own sync makes
// needless skipped: boxes of objects that only code moves, velocities of kinematic bodies that
// stood still, and island bookkeeping for objects that can never join an island.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace bonk {

class SceneWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;
  void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^
                                     btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;
  void solveConstraints(btContactSolverInfo& info) override;

 protected:
  void saveKinematicState(btScalar step) override;
  void calculateSimulationIslands() override;

 private:
  // A rigid body in the world, side by side with the others so that the kinematic save walks
  // bodies only, and what Bullet's kinematic save last made of it standing still at pose: the
  // velocities are a function of the pose before and after and of the step, so the same inputs
  // give them again.
  struct BodySlot {
    btRigidBody* body = nullptr;
    bool stillSaved = false;
    btScalar step = 0.0f;
    btTransform pose = btTransform::getIdentity();
    btVector3 linear{0.0f, 0.0f, 0.0f};
    btVector3 angular{0.0f, 0.0f, 0.0f};
  };

  static bool MovesInsideTheStep(const btCollisionObject& object);
  static bool WouldSaveTheSame(const BodySlot& slot, btScalar step);
  // The slot the object's third user index names, if it is the object's.
  BodySlot* SlotOf(const btCollisionObject& object);
  void Track(btRigidBody& body);
  void Forget(btCollisionObject& object);
  void KeepWorldOrder();
  void UniteOverlappingPairs();
  void UniteThroughFewPairs(const std::vector<btBroadphaseProxy*>& merging);
  void UniteConstrainedAndPredicted();
  void NoteSolved(const btCollisionObject& object);

  // Named by the bodies' third user index, which nothing else uses; free ones hold no body.
  std::vector<BodySlot> slots_;
  std::vector<int> freeSlots_;
  // The objects that move inside the step, and those that can join an island (neither static
  // nor kinematic), both in the world's order unless shuffled_: a removal moves the world's
  // last object into the gap.
  std::vector<btCollisionObject*> movers_;
  std::vector<btCollisionObject*> islanders_;
  bool shuffled_ = false;
  // Kinematic bodies the solver used, whose companion is not yet what Bullet's walk over every
  // object would set it to.
  std::vector<btCollisionObject*> unsettled_;
  // Places in the pair list of the pairs between objects that merge islands.
  std::vector<int> places_;
};

}  // namespace bonk
