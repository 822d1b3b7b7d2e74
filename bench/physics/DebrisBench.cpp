// Cost of the physics while broken scenery falls and settles: crates of six plates, each plate
// a hull of its box's eight corners, dropped together onto a floor and stepped for a second and
// a half, from the break until most pieces sleep. The same pile is measured with every plate's
// first corner pulled in a hair, so that the plates stay general hulls: the cost the box
// corners save.
#include <benchmark/benchmark.h>

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace bonk {
namespace {

constexpr int kCrates = 12;
constexpr int kSteps = 75;
constexpr float kStep = 0.02f;

struct Plate {
  glm::vec3 at;
  glm::vec3 half;
};

// A crate's bottom, top and four walls, as the scenery's crate is cut.
constexpr std::array<Plate, 6> kPlates{{
    {{0.0f, 0.06f, 0.0f}, {0.6f, 0.06f, 0.6f}},
    {{0.0f, 1.14f, 0.0f}, {0.6f, 0.06f, 0.6f}},
    {{-0.54f, 0.6f, 0.0f}, {0.06f, 0.48f, 0.6f}},
    {{0.54f, 0.6f, 0.0f}, {0.06f, 0.48f, 0.6f}},
    {{0.0f, 0.6f, 0.54f}, {0.48f, 0.48f, 0.06f}},
    {{0.0f, 0.6f, -0.54f}, {0.48f, 0.48f, 0.06f}},
}};

std::vector<glm::vec3> Corners(const glm::vec3& half, bool general) {
  std::vector<glm::vec3> points;
  for (const float x : {-half.x, half.x}) {
    for (const float y : {-half.y, half.y}) {
      for (const float z : {-half.z, half.z}) {
        points.emplace_back(x, y, z);
      }
    }
  }
  if (general) {
    points.front().x += 1e-4f;
  }
  return points;
}

std::unique_ptr<World> BrokenCrates(bool general) {
  auto world = std::make_unique<World>();
  GameObject& floor = world->CreateObject("Floor");
  floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<BoxCollider>().size = {60.0f, 1.0f, 60.0f};
  for (int crate = 0; crate < kCrates; ++crate) {
    const glm::vec3 base(static_cast<float>(crate % 4) * 3.0f, 0.3f,
                         static_cast<float>(crate / 4) * 3.0f);
    for (const Plate& plate : kPlates) {
      GameObject& piece = world->CreateObject("Piece");
      piece.transform().SetPosition(base + plate.at * 1.2f);
      piece.transform().SetEulerAngles({static_cast<float>(crate) * 7.0f, 0.0f, 5.0f});
      piece.AddComponent<RigidBody>().mass = 2.0f;
      piece.AddComponent<MeshCollider>().points = Corners(plate.half, general);
    }
  }
  return world;
}

void BM_DebrisSettles(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  const bool general = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<World> world = BrokenCrates(general);
    PhysicsWorld& physics = world->GetSystem<PhysicsWorld>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      physics.PhysicsStep(kStep);
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel(general ? "general hulls" : "box corners");
}
BENCHMARK(BM_DebrisSettles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bonk
