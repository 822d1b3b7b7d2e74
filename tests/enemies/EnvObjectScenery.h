// Breakable scenery built in code for the scenery tests: a world with real physics and a floor,
// breakable objects made of box-shaped pieces with a hidden coin inside, and a hammer trigger
// that breaks what its hit window catches, as the player's and the enemies' hooks do.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "enemies/EnemiesComponents.h"
#include "enemies/EnvObject.h"
#include "enemies/RewardCoins.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk::test {

// Breaks every breakable its trigger overlaps while the window is open, and counts the
// reports, so a test sees what a hit window still catches.
class HammerWindow : public Component {
 public:
  bool open = false;
  int caught = 0;

  void OnTriggerStay(Collider& other) override {
    if (!open || !other.gameObject().CompareTag("envObj")) {
      return;
    }
    ++caught;
    if (auto* scenery = other.gameObject().GetComponent<EnvObject>()) {
      scenery->ExplodeTheObject();
    }
  }
};

class SceneryTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;
  static constexpr float kPieceHalf = 0.1f;
  static constexpr int kCoinReward = 5;

  SceneryTest() {
    Random::InitState(7);
    world.SetRethrowHookErrors(true);
    ComponentRegistry& registry = ComponentRegistry::Default();
    RegisterPhysicsComponents(registry);
    RegisterEnemiesComponents(registry);
    world.GetSystem<PhysicsWorld>();
    World::Batch batch(world);
    GameObject& floor = world.CreateObject("Floor");
    floor.SetTag("ground");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
    batch.Commit();
  }
  ~SceneryTest() override { world.DestroyAllObjects(); }

  // A crate of `pieces` pieces standing on the floor at `at`, with its coin hidden inside.
  EnvObject& MakeBreakable(const std::string& name, const glm::vec3& at, int pieces = 3,
                           Transform* parent = nullptr) {
    World::Batch batch(world);
    GameObject& root = world.CreateObject(name, parent);
    root.SetTag("envObj");
    root.transform().SetPosition(at);
    root.AddComponent<BoxCollider>().size = glm::vec3(1.0f);
    auto& scenery = root.AddComponent<EnvObject>();
    scenery.force = 500.0f;
    for (int i = 0; i < pieces; ++i) {
      GameObject& piece = world.CreateObject("Piece" + std::to_string(i), &root.transform());
      piece.transform().SetLocalPosition({-0.3f + 0.3f * static_cast<float>(i), 0.0f, 0.0f});
      auto& body = piece.AddComponent<RigidBody>();
      body.isKinematic = true;
      piece.AddComponent<MeshCollider>().points = BoxCorners(kPieceHalf);
      scenery.bodies.emplace_back(body);
    }
    GameObject& coin = world.CreateObject("Coin", &root.transform());
    coin.SetTag("Obstacle");
    coin.SetActive(false);
    coin.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    auto& coinBody = coin.AddComponent<RigidBody>();
    auto& capsule = coin.AddComponent<CapsuleCollider>();
    capsule.radius = 0.2f;
    capsule.height = 0.4f;
    auto& reward = coin.AddComponent<RewardCoins>();
    reward.rewardPrise = kCoinReward;
    reward.body = coinBody;
    reward.speed = 180.0f;
    scenery.coinObject = coin;
    batch.Commit();
    return scenery;
  }

  // A trigger ball that reaches whatever lies within `radius` of `at`.
  HammerWindow& MakeHammer(const glm::vec3& at, float radius = 1.0f) {
    World::Batch batch(world);
    GameObject& object = world.CreateObject("Hammer");
    object.transform().SetPosition(at);
    object.AddComponent<RigidBody>().isKinematic = true;
    auto& ball = object.AddComponent<SphereCollider>();
    ball.isTrigger = true;
    ball.radius = radius;
    auto& window = object.AddComponent<HammerWindow>();
    batch.Commit();
    return window;
  }

  static std::vector<glm::vec3> BoxCorners(float half) {
    std::vector<glm::vec3> corners;
    for (float x : {-half, half}) {
      for (float y : {-half, half}) {
        for (float z : {-half, half}) {
          corners.emplace_back(x, y, z);
        }
      }
    }
    return corners;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.Tick(kFrame);
    }
  }
  void RunFor(float seconds) {
    const double end = world.ElapsedTime() + seconds - 1e-4;
    while (world.ElapsedTime() < end) {
      world.Tick(kFrame);
    }
  }
  template <class Condition>
  void RunUntil(Condition condition, float limit) {
    const double end = world.ElapsedTime() + limit;
    while (!condition()) {
      ASSERT_LT(world.ElapsedTime(), end) << "condition not reached in time";
      world.Tick(kFrame);
    }
  }

  World world;
};

}  // namespace bonk::test
