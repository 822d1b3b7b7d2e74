// Cost of one physics step in a level-sized scene: 16 enemies (kinematic capsules with a
// strike trigger each) walking circles among 40 loose boxes on a floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace bonk {
namespace {

constexpr int kEnemies = 16;
constexpr int kBoxes = 40;
constexpr float kStep = 0.02f;

// Counts reports so that delivery is part of the cost.
class Listener : public Component {
 public:
  long reports = 0;
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnCollisionEnter(const Collision&) override { ++reports; }
};

struct Arena {
  World world;
  std::vector<GameObject*> enemies;

  Arena() {
    GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().size = {60.0f, 1.0f, 60.0f};
    for (int i = 0; i < kEnemies; ++i) {
      GameObject& enemy = world.CreateObject("Enemy");
      enemy.AddComponent<RigidBody>().isKinematic = true;
      auto& capsule = enemy.AddComponent<CapsuleCollider>();
      capsule.center = {0.0f, 1.0f, 0.0f};
      auto& strike = enemy.AddComponent<SphereCollider>();
      strike.isTrigger = true;
      strike.radius = 1.2f;
      strike.center = {0.0f, 1.0f, 1.0f};
      enemy.AddComponent<Listener>();
      enemies.push_back(&enemy);
    }
    for (int i = 0; i < kBoxes; ++i) {
      GameObject& box = world.CreateObject("Box");
      box.transform().SetPosition({static_cast<float>(i % 8) * 3.0f - 10.5f, 0.5f,
                                   static_cast<float>(i / 8) * 3.0f - 6.0f});
      box.AddComponent<RigidBody>();
      box.AddComponent<BoxCollider>();
      box.AddComponent<Listener>();
    }
    PlaceEnemies(0.0f);
  }

  // Each enemy walks its own circle through the boxes.
  void PlaceEnemies(float time) {
    for (int i = 0; i < kEnemies; ++i) {
      const float phase = time * 0.6f + static_cast<float>(i) * 0.39f;
      const float radius = 4.0f + static_cast<float>(i % 4) * 2.5f;
      enemies[static_cast<std::size_t>(i)]->transform().SetPosition(
          {radius * std::cos(phase), 0.0f, radius * std::sin(phase)});
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Arena arena;
  PhysicsWorld& physics = arena.world.GetSystem<PhysicsWorld>();
  float time = 0.0f;
  for (int i = 0; i < 50; ++i) {
    physics.PhysicsStep(kStep);
  }
  for (auto _ : state) {
    time += kStep;
    arena.PlaceEnemies(time);
    physics.PhysicsStep(kStep);
  }
  state.counters["steps"] = static_cast<double>(physics.StepCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bonk

BENCHMARK_MAIN();
