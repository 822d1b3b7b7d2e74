// Cost of one physics step in a level-sized scene: 16 enemies (kinematic capsules with a
// strike trigger each) walking circles among 40 loose boxes on a floor. And a packed crowd,
// where every strike trigger overlaps its neighbours' capsules and triggers: the cost of
// finding and delivering thousands of trigger reports a step. And a crowd that thins out, one
// enemy leaving every step with a query in between, as when the player moves among the dying.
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

struct Crowd {
  World world;
  std::vector<GameObject*> enemies;
  std::vector<Listener*> listeners;

  explicit Crowd(int count) {
    GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    for (int i = 0; i < count; ++i) {
      GameObject& enemy = world.CreateObject("Enemy");
      enemy.AddComponent<RigidBody>().isKinematic = true;
      enemy.AddComponent<CapsuleCollider>().center = {0.0f, 1.0f, 0.0f};
      auto& strike = enemy.AddComponent<SphereCollider>();
      strike.isTrigger = true;
      strike.radius = 1.2f;
      strike.center = {0.0f, 1.0f, 0.0f};
      listeners.push_back(&enemy.AddComponent<Listener>());
      enemies.push_back(&enemy);
    }
    Place(0.0f);
  }

  // A grid a metre and a half apart, swaying a little each step.
  void Place(float time) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(enemies.size()))));
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      const float sway = 0.2f * std::sin(time * 2.0f + static_cast<float>(i));
      const int row = static_cast<int>(i) / side;
      const int column = static_cast<int>(i) % side;
      enemies[i]->transform().SetPosition(
          {static_cast<float>(column) * 1.5f + sway, 0.0f, static_cast<float>(row) * 1.5f});
    }
  }
};

// The crowd's physics after a few steps, so that timing starts with its pairs found.
PhysicsWorld& Settled(Crowd& crowd) {
  PhysicsWorld& physics = crowd.world.GetSystem<PhysicsWorld>();
  for (int i = 0; i < 10; ++i) {
    physics.PhysicsStep(kStep);
  }
  return physics;
}

void BM_CrowdedTriggers(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Crowd crowd(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = Settled(crowd);
  float time = 0.0f;
  long before = 0;
  for (const Listener* listener : crowd.listeners) {
    before += listener->reports;
  }
  for (auto _ : state) {
    time += kStep;
    crowd.Place(time);
    physics.PhysicsStep(kStep);
  }
  long reports = -before;
  for (const Listener* listener : crowd.listeners) {
    reports += listener->reports;
  }
  state.counters["reports_per_step"] =
      static_cast<double>(reports) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdedTriggers)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_ThinningCrowd(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Crowd crowd(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = Settled(crowd);
  float time = 0.0f;
  std::size_t next = 0;
  for (auto _ : state) {
    time += kStep;
    crowd.Place(time);
    // Hidden, as the dead are; the query sees the world without it before the step does.
    crowd.enemies[next++ % crowd.enemies.size()]->SetActive(false);
    benchmark::DoNotOptimize(physics.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f));
    physics.PhysicsStep(kStep);
  }
  state.counters["left"] = static_cast<double>(next);
}
BENCHMARK(BM_ThinningCrowd)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bonk

BENCHMARK_MAIN();
