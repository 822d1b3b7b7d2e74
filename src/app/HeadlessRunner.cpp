/*
 * Runs one scene headless, from options to exit code: it opens the saved game, seeds the random
 * numbers, builds a world, ticks it in a loop and prints a summary line. Input comes from the
 * recording when one is replayed, from the autoplay driver when that is asked for, and otherwise
 * from whatever the input system has by default. A recorder may listen to that same input system.
 * The order matters: saved game and seed come before the scene loads, and the final hash is taken
 * before the objects are destroyed.
 */
#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/AllComponents.h"
#include "app/AppSetup.h"
#include "app/AutoplayDriver.h"
#include "app/AutoplayReport.h"
#include "app/CommandLine.h"
#include "app/ReplayError.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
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
constexpr int kReplayRefused = 2;

}  // namespace

int RunHeadless(const AppOptions& commandLine) {
  Log::SetConsoleEnabled(!commandLine.quiet);
  // Outlives everything below: options may refer into it, and its scratch folder has to exist
  // until the saved game is closed.
  std::optional<ReplayPlayer> replay;
  if (commandLine.replay) {
    try {
      replay.emplace(commandLine);
    } catch (const ReplayError& error) {
      std::cerr << "bonk-arena: " << error.what() << "\n";
      return kReplayRefused;
    }
  }
  const AppOptions& options = replay ? replay->Options() : commandLine;
  RoutePrefsLog();
  bool freshSave = false;
  try {
    const std::filesystem::path preferences = PreferenceFile(options);
    // Tested before Prefs::Open, so that opening the store cannot change the answer.
    freshSave = !std::filesystem::exists(preferences);
    Prefs::Open(preferences);
  } catch (const std::exception& error) {
    std::cerr << "bonk-arena: cannot open the saved game: " << error.what() << "\n";
    return kRuntimeError;
  }
  if (replay) {
    replay->CheckStart(freshSave, std::cerr);
  }
  // Declared before the world: its input system reports to the recorder until the end.
  std::optional<ReplayRecorder> recorder;
  // Never set during a replay, because ReplayPlayer clears the record option, so recorder and
  // replay do not meet in the tick loop.
  if (options.record) {
    try {
      recorder.emplace(*options.record, options, freshSave);
    } catch (const ReplayError& error) {
      std::cerr << "bonk-arena: " << error.what() << "\n";
      Prefs::Close();
      return kUsageError;
    }
  }
  // Seeded before the scene loads, so creation hooks that draw random numbers get the same ones
  // for the same seed.
  Random::InitState(options.seed);
  AddAssetRoots();

  ComponentRegistry& registry = ComponentRegistry::Default();
  RegisterAllComponents(registry);

  World world;
  InputSystem& input = world.GetSystem<InputSystem>();
  AutoplayDriver* bot = options.autoplay ? &input.UseSource<AutoplayDriver>() : nullptr;
  if (replay) {
    replay->Feed(input);
  }
  if (recorder) {
    recorder->Listen(input);
  }
  bool reloadFailed = false;
  // A reload during a tick cannot return an exit code from here, so its handler only sets the
  // flag; the loop sees it before the next tick.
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
  // A replay runs for the recorded length, a bot for its own cap and a plain run for the given
  // count; with 600 recorded frames the loop makes at most 600 ticks.
  const long frameCap = replay ? replay->Frames()
                        : bot  ? AutoplayFrameCap(options)
                               : options.frames;
  const auto levelsDone = [&] {
    return bot && static_cast<int>(bot->Finished().size()) >= options.levels;
  };
  long frames = 0;
  while (frames < frameCap && !reloadFailed && !levelsDone()) {
    world.Tick(options.dt);
    ++frames;
    if (recorder) {
      recorder->AfterTick(world);
    }
    if (replay) {
      replay->AfterTick(world);
    }
  }
  if (bot) {
    for (const AutoplayLevelResult& result : bot->Finished()) {
      std::cout << FormatAutoplayLevel(result) << "\n";
    }
    std::cout << FormatAutoplaySummary(bot->Finished(), options.levels, world.ElapsedTime())
              << "\n";
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  // These three describe the world at the end of the run; after DestroyAllObjects they would
  // describe an emptied one.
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
  const bool failed = reloadFailed || world.HookErrorCount() > 0 || botShort;
  if (recorder) {
    try {
      recorder->Finish(frames, hash);
    } catch (const ReplayError& error) {
      std::cerr << "bonk-arena: " << error.what() << "\n";
      return kRuntimeError;
    }
  }
  if (replay) {
    // The comparison is printed even after a failed run, but the failure decides the exit code.
    const int matched = replay->Report(hash, std::cout, std::cerr);
    return failed ? kRuntimeError : matched;
  }
  return failed ? kRuntimeError : 0;
}

}  // namespace bonk
