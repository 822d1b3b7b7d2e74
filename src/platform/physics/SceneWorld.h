// The Bullet world of a physics scene, with the per-step chores that the scene's own sync makes
// needless skipped: boxes of objects that only code moves, and velocities of kinematic bodies
// that stood still.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace bonk {

class SceneWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  void saveKinematicState(btScalar step) override;

 private:
  // What Bullet's kinematic save last made of a body that stood at pose: the velocities are a
  // function of the pose before and after and of the step, so the same inputs give them again.
  struct StillSave {
    const btCollisionObject* body = nullptr;
    btTransform pose;
    btScalar step = 0.0f;
    btVector3 linear;
    btVector3 angular;
  };

  static bool MovesInsideTheStep(const btCollisionObject& object);
  bool WouldSaveTheSame(const btRigidBody& body, btScalar step) const;
  // The save at the slot the object's third user index names, if it is the object's.
  const StillSave* SaveOf(const btCollisionObject& object) const;
  void Remember(btRigidBody& body, const StillSave& save);
  void Forget(btCollisionObject& object);

  // Slots named by the objects' third user index, which nothing else uses.
  std::vector<StillSave> stillSaves_;
  std::vector<int> freeSaves_;
};

}  // namespace bonk
