// Cost of one frame of the world loop with many small components.
#include <benchmark/benchmark.h>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

class Mover : public Component {
 public:
  void OnFrame() override {
    transform().SetLocalPosition(transform().LocalPosition() +
                                 glm::vec3(0.0f, 0.0f, Time::deltaTime));
  }
};

class Spinner : public Component {
 public:
  void OnPhysicsStep() override { transform().Rotate({0.0f, 1.0f, 0.0f}); }
};

class Blinker : public Component {
 public:
  void OnFirstFrame() override { StartRoutine(Blink()); }
  Routine Blink() {
    for (;;) {
      co_await WaitSeconds(0.25f);
      ++blinks;
    }
  }
  int blinks = 0;
};

void WorldTick(benchmark::State& state) {
  World world;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    GameObject& object = world.CreateObject("Object");
    object.AddComponent<Mover>();
    object.AddComponent<Spinner>();
    object.AddComponent<Blinker>();
  }
  world.Tick(1.0f / 60.0f);
  for (auto _ : state) {
    world.Tick(1.0f / 60.0f);
  }
  state.counters["objects"] = objects;
  state.counters["components"] = objects * 3;
}
BENCHMARK(WorldTick)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A level's shape: many objects with nothing to do each frame (pictures, colliders, spent
// spawners), a few with a frame or step hook, half of those hidden. The walks should cost
// about what the few cost, not what the many do.
class Still : public Component {};

void WorldTickMostlyQuiet(benchmark::State& state) {
  World world;
  const int objects = static_cast<int>(state.range(0));
  int hooked = 0;
  for (int i = 0; i < objects; ++i) {
    GameObject& object = world.CreateObject("Object");
    object.AddComponent<Still>();
    if (i % 20 != 0) {
      continue;
    }
    object.AddComponent<Mover>();
    object.AddComponent<Spinner>();
    object.SetActive(++hooked % 2 == 0);
  }
  world.Tick(1.0f / 60.0f);
  for (auto _ : state) {
    world.Tick(1.0f / 60.0f);
  }
  state.counters["objects"] = objects;
  state.counters["hooked"] = hooked;
}
BENCHMARK(WorldTickMostlyQuiet)->Arg(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bonk

BENCHMARK_MAIN();
