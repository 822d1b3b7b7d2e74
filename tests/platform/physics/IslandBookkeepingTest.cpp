// The scene's Bullet world skips island work for objects that can never join an island. Run
// side by side with a plain Bullet world fed the same objects and moves, it must leave every
// object exactly as the plain one does after every step: islands, sleep, wakes, poses.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/physics/SceneWorld.h"

namespace bonk {
namespace {

constexpr btScalar kStep = 1.0f / 60.0f;

// One Bullet world with its own parts and the bodies in it, found by name.
template <typename WorldType>
class Rig {
 public:
  Rig()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // As the scene sets it: boxes of sleeping objects stay as they are.
    world_.setForceUpdateAllAabbs(false);
  }
  ~Rig() {
    while (world_.getNumCollisionObjects() > 0) {
      world_.removeCollisionObject(world_.getCollisionObjectArray()[0]);
    }
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  enum class Kind { Static, Kinematic, Dynamic };

  btRigidBody& Add(Kind kind, const btVector3& at, const btVector3& halfSize) {
    shapes_.push_back(std::make_unique<btBoxShape>(halfSize));
    const btScalar mass = kind == Kind::Dynamic ? 1.0f : 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) {
      shapes_.back()->calculateLocalInertia(mass, inertia);
    }
    btTransform pose = btTransform::getIdentity();
    pose.setOrigin(at);
    const btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes_.back().get(),
                                                        inertia);
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *bodies_.back();
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (kind == Kind::Kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
    }
    world_.addRigidBody(&body);
    return body;
  }

  // A trigger volume: a static object without contact response.
  btCollisionObject& AddTrigger(const btVector3& at, btScalar radius) {
    spheres_.push_back(std::make_unique<btSphereShape>(radius));
    objects_.push_back(std::make_unique<btCollisionObject>());
    btCollisionObject& object = *objects_.back();
    object.setCollisionShape(spheres_.back().get());
    object.setCollisionFlags(object.getCollisionFlags() |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object.forceActivationState(DISABLE_DEACTIVATION);
    btTransform pose = btTransform::getIdentity();
    pose.setOrigin(at);
    object.setWorldTransform(pose);
    // Triggers meet everything, each other too, so a crowd of them makes many pairs.
    world_.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
    return object;
  }

  btRigidBody& Body(std::size_t index) { return *bodies_[index]; }
  WorldType& World() { return world_; }

  // Kinematic to dynamic and back the way the scene's proxies do it: out of the world, new
  // flags and mass, back in.
  void Switch(btRigidBody& body, bool kinematic) {
    world_.removeRigidBody(&body);
    const int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                   btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
      body.forceActivationState(DISABLE_DEACTIVATION);
      body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
      body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
      body.setCollisionFlags(flags);
      body.setMassProps(1.0f, btVector3(0.2f, 0.2f, 0.2f));
      body.updateInertiaTensor();
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
    world_.addRigidBody(&body);
  }

  void Remove(btRigidBody& body) { world_.removeRigidBody(&body); }

  void Move(btRigidBody& body, const btVector3& by) {
    btTransform pose = body.getWorldTransform();
    pose.setOrigin(pose.getOrigin() + by);
    body.setWorldTransform(pose);
  }

  void Turn(btRigidBody& body, btScalar angle) {
    btTransform pose = body.getWorldTransform();
    pose.setBasis(pose.getBasis() * btMatrix3x3(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), angle)));
    body.setWorldTransform(pose);
  }

  void Step() { world_.stepSimulation(kStep, 0, kStep); }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  WorldType world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btSphereShape>> spheres_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

using PlainRig = Rig<btDiscreteDynamicsWorld>;
using SceneRig = Rig<SceneWorld>;

template <typename Value>
bool Bitwise(const Value& a, const Value& b) {
  return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

// Every object of both worlds, in the worlds' order, field by field.
void ExpectSameObjects(btDiscreteDynamicsWorld& plain, btDiscreteDynamicsWorld& scene, int step) {
  ASSERT_EQ(plain.getNumCollisionObjects(), scene.getNumCollisionObjects());
  for (int i = 0; i < plain.getNumCollisionObjects(); ++i) {
    SCOPED_TRACE("step " + std::to_string(step) + ", object " + std::to_string(i));
    const btCollisionObject& a = *plain.getCollisionObjectArray()[i];
    const btCollisionObject& b = *scene.getCollisionObjectArray()[i];
    ASSERT_EQ(a.getIslandTag(), b.getIslandTag());
    ASSERT_EQ(a.getCompanionId(), b.getCompanionId());
    ASSERT_EQ(a.getActivationState(), b.getActivationState());
    ASSERT_EQ(a.getDeactivationTime(), b.getDeactivationTime());
    ASSERT_EQ(a.getHitFraction(), b.getHitFraction());
    ASSERT_TRUE(Bitwise(a.getWorldTransform(), b.getWorldTransform()));
    const btRigidBody* bodyA = btRigidBody::upcast(&a);
    const btRigidBody* bodyB = btRigidBody::upcast(&b);
    ASSERT_EQ(bodyA == nullptr, bodyB == nullptr);
    if (bodyA) {
      ASSERT_TRUE(Bitwise(bodyA->getLinearVelocity(), bodyB->getLinearVelocity()));
      ASSERT_TRUE(Bitwise(bodyA->getAngularVelocity(), bodyB->getAngularVelocity()));
    }
  }
}

// Whatever happens to a rig, done to both.
struct Scenario {
  const char* name;
  // Fills a rig; returns nothing, bodies are found by their order of adding.
  std::function<void(PlainRig&)> fillPlain;
  std::function<void(SceneRig&)> fillScene;
  int steps;
  std::function<void(PlainRig&, int)> stepPlain;
  std::function<void(SceneRig&, int)> stepScene;
  // What the plain world must have shown along the way for the scenario to mean anything.
  std::function<void(PlainRig&, int)> watch;
};

// The same code drives both rigs.
template <typename Fill, typename Act, typename Watch>
Scenario Make(const char* name, int steps, Fill fill, Act act, Watch watch) {
  return Scenario{name,
                  [fill](PlainRig& rig) { fill(rig); },
                  [fill](SceneRig& rig) { fill(rig); },
                  steps,
                  [act](PlainRig& rig, int step) { act(rig, step); },
                  [act](SceneRig& rig, int step) { act(rig, step); },
                  watch};
}

template <typename R>
void Floor(R& rig) {
  rig.Add(R::Kind::Static, btVector3(0.0f, -0.5f, 0.0f), btVector3(30.0f, 0.5f, 30.0f));
}

// A column of crates standing on the floor, each touching the next.
template <typename R>
void Column(R& rig, btScalar x, int count) {
  for (int i = 0; i < count; ++i) {
    rig.Add(R::Kind::Dynamic, btVector3(x, 0.5f + 1.01f * static_cast<btScalar>(i), 0.0f),
            btVector3(0.5f, 0.5f, 0.5f));
  }
}

// A crowd of kinematic walkers, each with a trigger, all overlapping their neighbours.
template <typename R>
void Crowd(R& rig, int count) {
  for (int i = 0; i < count; ++i) {
    const btVector3 at(-10.0f + 0.6f * static_cast<btScalar>(i), 0.6f, 8.0f);
    rig.Add(R::Kind::Kinematic, at, btVector3(0.4f, 0.5f, 0.4f));
    rig.AddTrigger(at, 1.0f);
  }
}

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> scenarios;
  // Bodies 0 floor, 1 platform, 2 and 3 crates on it; the platform slides and turns under
  // them while the crowd walks straight.
  scenarios.push_back(Make(
      "dynamic crates riding a kinematic platform", 240,
      [](auto& rig) {
        using R = std::remove_reference_t<decltype(rig)>;
        Floor(rig);
        rig.Add(R::Kind::Kinematic, btVector3(0.0f, 0.25f, 0.0f), btVector3(3.0f, 0.25f, 3.0f));
        rig.Add(R::Kind::Dynamic, btVector3(0.0f, 1.0f, 0.0f), btVector3(0.5f, 0.5f, 0.5f));
        rig.Add(R::Kind::Dynamic, btVector3(1.5f, 1.0f, 0.0f), btVector3(0.5f, 0.5f, 0.5f));
        Crowd(rig, 30);
      },
      [](auto& rig, int step) {
        rig.Move(rig.Body(1), btVector3(step < 120 ? 0.01f : -0.01f, 0.0f, 0.0f));
        // Turning for a while, then now and then, then by the same angle again.
        if ((step >= 60 && step < 90) || (step >= 100 && step < 130 && step % 3 == 0) ||
            step == 150) {
          rig.Turn(rig.Body(1), 0.01f);
        }
        for (std::size_t i = 4; i < 34; ++i) {
          rig.Move(rig.Body(i), btVector3(0.0f, 0.0f, 0.005f));
        }
      },
      [](PlainRig& rig, int step) {
        if (step == 0) {
          EXPECT_GT(rig.World().getPairCache()->getNumOverlappingPairs(), 100);
        }
        if (step == 239) {
          EXPECT_GT(rig.Body(2).getWorldTransform().getOrigin().x(), 0.2f);
        }
      }));
  // Two columns fall asleep; a kinematic pusher then walks into one, wakes it alone and backs
  // off again, leaving the solver.
  scenarios.push_back(Make(
      "columns falling asleep, one woken by a kinematic pusher", 540,
      [](auto& rig) {
        using R = std::remove_reference_t<decltype(rig)>;
        Floor(rig);
        Column(rig, 0.0f, 3);
        Column(rig, 6.0f, 3);
        rig.Add(R::Kind::Kinematic, btVector3(-4.0f, 0.5f, 0.0f), btVector3(0.5f, 0.5f, 0.5f));
        Crowd(rig, 20);
      },
      [](auto& rig, int step) {
        if (step >= 300) {
          rig.Move(rig.Body(7), btVector3(step < 430 ? 0.03f : -0.03f, 0.0f, 0.0f));
        }
      },
      [](PlainRig& rig, int step) {
        if (step == 299) {
          EXPECT_EQ(rig.Body(1).getActivationState(), ISLAND_SLEEPING);
          EXPECT_EQ(rig.Body(4).getActivationState(), ISLAND_SLEEPING);
        }
        if (step == 419) {
          EXPECT_NE(rig.Body(1).getActivationState(), ISLAND_SLEEPING);
          EXPECT_EQ(rig.Body(4).getActivationState(), ISLAND_SLEEPING);
        }
      }));
  // A crate switched to kinematic while others lean on it, then back to dynamic; a removal
  // shuffles the world's order on the way.
  scenarios.push_back(Make(
      "a crate switched kinematic and back, another removed", 300,
      [](auto& rig) {
        Floor(rig);
        Column(rig, 0.0f, 4);
        Column(rig, 1.0f, 2);
        Crowd(rig, 10);
      },
      [](auto& rig, int step) {
        if (step == 60) {
          rig.Switch(rig.Body(2), true);
        }
        if (step == 90) {
          rig.Remove(rig.Body(5));
        }
        if (step >= 60 && step < 150) {
          rig.Move(rig.Body(2), btVector3(0.0f, 0.0f, 0.004f));
        }
        if (step == 150) {
          rig.Switch(rig.Body(2), false);
        }
        if (step == 200) {
          rig.Switch(rig.Body(3), true);
        }
      },
      [](PlainRig& rig, int step) {
        if (step == 120) {
          EXPECT_TRUE(rig.Body(2).isKinematicObject());
        }
        if (step == 299) {
          EXPECT_FALSE(rig.Body(2).isKinematicObject());
        }
      }));
  // So many crates that their pairs are read from the whole pair list.
  scenarios.push_back(Make(
      "a heap of crates", 200,
      [](auto& rig) {
        Floor(rig);
        for (int column = 0; column < 8; ++column) {
          Column(rig, 1.02f * static_cast<btScalar>(column % 4), 2 + column % 3);
        }
        Crowd(rig, 4);
      },
      [](auto&, int) {},
      [](PlainRig& rig, int step) {
        if (step == 0) {
          EXPECT_LT(rig.World().getPairCache()->getNumOverlappingPairs(), 200);
        }
      }));
  return scenarios;
}

TEST(IslandBookkeepingTest, EveryObjectEndsEachStepAsInAPlainWorld) {
  for (const Scenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.name);
    PlainRig plain;
    SceneRig scene;
    scenario.fillPlain(plain);
    scenario.fillScene(scene);
    for (int step = 0; step < scenario.steps; ++step) {
      scenario.stepPlain(plain, step);
      scenario.stepScene(scene, step);
      plain.Step();
      scene.Step();
      scenario.watch(plain, step);
      ExpectSameObjects(plain.World(), scene.World(), step);
      if (HasFatalFailure()) {
        return;
      }
    }
  }
}

}  // namespace
}  // namespace bonk
