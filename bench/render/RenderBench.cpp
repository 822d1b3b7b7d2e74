// Cost of drawing an arena frame on the GPU: fifteen walking characters with hammers on a
// floor, drawn offscreen at the phone's two common sizes. On Mesa's software renderer the
// driver is held to two threads (LP_NUM_THREADS=2, unless set otherwise), as on a small
// machine. After the benchmarks it prints, for scripts:
//   render_fps_540x960: N
//   render_p99_ms_540x960: N
// and the same for 1080x1920.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <glm/gtc/constants.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/LargePageHeap.h"
#include "platform/core/World.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/PixelCapture.h"
#include "platform/window/GlWindow.h"
#include "platform/window/SdlSubsystem.h"

namespace bonk {
namespace {

constexpr int kCharacters = 15;

struct Figures {
  double fps = 0.0;
  double p99Milliseconds = 0.0;
};

std::map<std::string, Figures>& Results() {
  static std::map<std::string, Figures> results;
  return results;
}

// --picture=FILE.png keeps the last frame of each size, to look at.
std::string& PictureFile() {
  static std::string file;
  return file;
}

std::shared_ptr<const Mesh> Floor() {
  auto mesh = std::make_shared<Mesh>();
  const float half = 30.0f;
  mesh->positions = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
  mesh->normals.assign(4, {0, 1, 0});
  mesh->colors.assign(4, {0.55f, 0.75f, 0.45f, 1});
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->subMeshes = {SubMesh{0, 6}};
  mesh->RecalculateBounds();
  return mesh;
}

Transform* FindBone(Transform& from, std::string_view name) {
  if (from.gameObject().Name() == name) {
    return &from;
  }
  for (Transform* child : from.Children()) {
    if (Transform* found = FindBone(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

// An arena as the game shows it: a floor, the camera above and behind, characters around.
void BuildArena(World& world) {
  GameObject& eye = world.CreateObject("Main Camera");
  eye.SetTag(std::string(Camera::kMainCameraTag));
  eye.transform().SetPosition({0, 14, -16});
  eye.transform().LookAt({0, 0, 2});
  eye.AddComponent<Camera>().fieldOfView = 60.0f;

  world.CreateObject("Floor").AddComponent<MeshRenderer>().mesh.Set(Floor());
  for (int i = 0; i < kCharacters; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kCharacters;
    const float radius = 3.0f + 3.0f * static_cast<float>(i % 3);
    GameObject& body = world.CreateObject(fmt::format("Character{}", i));
    body.transform().SetPosition({radius * std::cos(angle), 0, 2 + radius * std::sin(angle)});
    body.transform().SetEulerAngles({0, glm::degrees(angle), 0});
    const int look = i % 9 + 1;
    body.AddComponent<ModelInstance>().SetModel(
        AssetPath{fmt::format("models/char_{}_{}.glb", i < 9 ? "reg" : "ep", look)});
    if (Transform* hand = FindBone(body.transform(), "Hand_R")) {
      GameObject& hammer = world.CreateObject("Hammer", hand);
      hammer.AddComponent<ModelInstance>().SetModel(
          AssetPath{fmt::format("models/hammer_reg_{}.glb", look)});
    }
    auto& animation = body.AddComponent<Animation>();
    if (animation.HasClip("walk")) {
      animation.State("walk").loop = true;
      animation.Play("walk");
    }
  }
}

void DrawArena(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::optional<SdlSubsystem> video;
  std::optional<GlWindow> context;
  std::optional<GlFramebuffer> target;
  try {
    SdlSubsystem::PreferOffscreenVideo();
    video.emplace(SDL_INIT_VIDEO);
    context.emplace(WindowSettings{"bench", 16, 16, false});
    target.emplace(width, height);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  target->Bind();
  Screen::SetSize(width, height);
  std::vector<double> frames;
  {
    World world;
    BuildArena(world);
    world.GetSystem<GlRenderer>();
    world.Tick(1.0f / 60.0f);
    glFinish();
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      world.Tick(1.0f / 60.0f);
      // The software renderer works behind the call; the frame ends when its pixels are done.
      glFinish();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      frames.push_back(took.count());
      state.SetIterationTime(took.count());
    }
    if (!PictureFile().empty()) {
      WritePng(fmt::format("{}-{}x{}.png", PictureFile(), width, height),
               ReadPixels(width, height));
    }
    state.counters["meshes"] =
        static_cast<double>(world.GetSystem<GlRenderer>().LastFrame().meshes);
  }
  Screen::Reset();
  if (frames.empty()) {
    return;
  }
  double total = 0.0;
  for (const double frame : frames) {
    total += frame;
  }
  std::sort(frames.begin(), frames.end());
  const std::size_t p99 = std::min(frames.size() - 1, frames.size() * 99 / 100);
  const Figures figures{static_cast<double>(frames.size()) / total, frames[p99] * 1000.0};
  Results()[fmt::format("{}x{}", width, height)] = figures;
  state.counters["fps"] = figures.fps;
  state.counters["p99_ms"] = figures.p99Milliseconds;
}
BENCHMARK(DrawArena)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bonk

int main(int argc, char** argv) {
  // The heap as the game sets it up.
  bonk::UseLargePagesForHeap();
  // Before the GL driver starts: the software renderer's threads.
  setenv("LP_NUM_THREADS", "2", 0);
  bonk::AssetPaths::AddRoot(BONK_BENCH_ASSETS_DIR);
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with("--picture=")) {
      bonk::PictureFile() = std::string(word.substr(10));
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [size, figures] : bonk::Results()) {
    fmt::print("render_fps_{}: {:.1f}\nrender_p99_ms_{}: {:.2f}\n", size, figures.fps, size,
               figures.p99Milliseconds);
  }
  return 0;
}
