#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <iostream>

#include "app/AllComponents.h"
#include "app/AppSetup.h"
#include "app/AutoplayDriver.h"
#include "app/AutoplayReport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsLog.h"
#include "platform/render/AssetPaths.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"

namespace bonk {
namespace {

constexpr int kRuntimeError = 1;

}  // namespace

int RunHeadless(const AppOptions& options) {
  Log::SetConsoleEnabled(!options.quiet);
  RoutePrefsLog();
  try {
    Prefs::Open(PreferenceFile(options));
  } catch (const std::exception& error) {
    std::cerr << "bonk-arena: cannot open the saved game: " << error.what() << "\n";
    return kRuntimeError;
  }
  Random::InitState(options.seed);
  AddAssetRoots();

  ComponentRegistry& registry = ComponentRegistry::Default();
  RegisterAllComponents(registry);

  World world;
  AutoplayDriver* bot =
      options.autoplay ? &world.GetSystem<InputSystem>().UseSource<AutoplayDriver>() : nullptr;
  bool reloadFailed = false;
  InstallSceneLoader(world, SceneList{{0, options.scene}}, registry,
                     [&](const SceneError&) { reloadFailed = true; });
  try {
    LoadSceneFile(world, options.scene, registry);
    world.SetActiveSceneIndex(0);
  } catch (const SceneError& error) {
    std::cerr << "bonk-arena: " << error.what() << "\n";
    Prefs::Close();
    return kRuntimeError;
  }

  const auto start = std::chrono::steady_clock::now();
  const long frameCap = bot ? AutoplayFrameCap(options) : options.frames;
  const auto levelsDone = [&] {
    return bot && static_cast<int>(bot->Finished().size()) >= options.levels;
  };
  long frames = 0;
  while (frames < frameCap && !reloadFailed && !levelsDone()) {
    world.Tick(options.dt);
    ++frames;
  }
  if (bot) {
    for (const AutoplayLevelResult& result : bot->Finished()) {
      std::cout << FormatAutoplayLevel(result) << "\n";
    }
    std::cout << FormatAutoplaySummary(bot->Finished(), options.levels, world.ElapsedTime())
              << "\n";
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const std::uint64_t hash = HashWorldState(world);
  const std::size_t objects = world.Objects().size();
  const std::size_t routines = world.RunningRoutineCount();
  // The scene's disable hooks save the game: they run while the store is still open.
  world.DestroyAllObjects();
  Prefs::Save();

  std::cout << fmt::format(
      "frames={} simulated={:.2f}s wall={:.3f}s objects={} routines={} hook_errors={} "
      "hash={:016x}\n",
      frames, world.ElapsedTime(), wall.count(), objects, routines, world.HookErrorCount(), hash);
  Prefs::Close();
  // A bot stopped by the frame cap did not do what was asked.
  const bool botShort = bot && !levelsDone();
  return reloadFailed || world.HookErrorCount() > 0 || botShort ? kRuntimeError : 0;
}

}  // namespace bonk
