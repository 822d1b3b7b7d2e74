// Tiny physics worlds for tests: objects with colliders in a line or two, a step, and a
// recorder that keeps what the physics hooks reported.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace bonk {

class Recorder : public Component {
 public:
  // Names of the other colliders' objects, one entry per report.
  std::vector<std::string> stays;
  std::vector<std::string> enters;
  std::vector<Collision> collisions;

  void OnTriggerStay(Collider& other) override { stays.push_back(other.gameObject().Name()); }
  void OnCollisionEnter(const Collision& collision) override {
    enters.push_back(collision.gameObject().Name());
    collisions.push_back(collision);
  }
  void Clear() {
    stays.clear();
    enters.clear();
    collisions.clear();
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override { world.SetRethrowHookErrors(true); }

  PhysicsWorld& Physics() { return world.GetSystem<PhysicsWorld>(); }

  // One frame of exactly one physics step.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      world.Tick(kStep);
    }
  }

  GameObject& Make(const std::string& name, const glm::vec3& position) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    return object;
  }

  BoxCollider& Box(GameObject& object, const glm::vec3& size, bool trigger = false) {
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }

  SphereCollider& Sphere(GameObject& object, float radius, bool trigger = false) {
    auto& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return sphere;
  }

  CapsuleCollider& Capsule(GameObject& object, float radius, float height) {
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    return capsule;
  }

  RigidBody& Body(GameObject& object, bool kinematic, bool gravity = true) {
    auto& body = object.AddComponent<RigidBody>();
    body.isKinematic = kinematic;
    body.useGravity = gravity;
    return body;
  }

  // Shaped like the game's enemies: a kinematic body, a solid capsule lifted off its feet and a
  // reach trigger ahead of it that dips into the floor unless the enemy is lifted; it records
  // what it hears.
  GameObject& Enemy(const std::string& name, const glm::vec3& position) {
    GameObject& enemy = Make(name, position);
    Body(enemy, true);
    auto& body = Capsule(enemy, 0.45f, 2.0f);
    body.center = {0.0f, 1.05f, 0.0f};
    auto& reach = Sphere(enemy, 1.1f, true);
    reach.center = {0.0f, 1.0f, 1.3f};
    enemy.AddComponent<Recorder>();
    return enemy;
  }

  // A wide static floor whose top face is at height 0.
  GameObject& Floor() {
    GameObject& floor = Make("Floor", {0.0f, -0.5f, 0.0f});
    Box(floor, {40.0f, 1.0f, 40.0f});
    return floor;
  }

  World world;
};

}  // namespace bonk
