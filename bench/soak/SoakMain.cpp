// The bot plays the shipped scene for many levels in one process, as a long session would,
// and prints the resident memory after level 10 and after the last level: it must stay flat.
// Build it in release; 200 levels take a few minutes.
//   bench_soak [levels=200] [seed=1]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/AllComponents.h"
#include "app/AutoplayDriver.h"
#include "app/AutoplayReport.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LargePageHeap.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "screens/UiMananger.h"

namespace bonk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Simulated seconds a level may take before the bot counts as stuck.
constexpr double kLevelBudget = 600.0;

// Reads the resident size from the kernel's status text, where it is given in kB: for "VmRSS:
// 204800 kB" the label's six characters are cut, stod skips the blanks and stops at the unit, and
// 204800 / 1024 gives 200. The result is -1 when the line is not found.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) {
      return std::stod(line.substr(6)) / 1024.0;
    }
  }
  return -1.0;
}

// Where the living enemies are, to tell why a level does not end.
void ReportEnemies() {
  const GameManager* manager = GameManager::instance.Get();
  const AISpawner* spawner = manager ? manager->aiSpawner.Get() : nullptr;
  if (!spawner) {
    std::cerr << "no spawner\n";
    return;
  }
  std::cerr << "enemies left " << spawner->totalAI << " of " << spawner->TotalAICount() << "\n";
  for (const Ref<AIController>& ai : spawner->ais) {
    if (ai && ai->Alive()) {
      const glm::vec3 at = ai->gameObject().transform().Position();
      std::cerr << "  alive at " << at.x << " " << at.y << " " << at.z << "\n";
    }
  }
}

// Returns 0 once the bot has finished the requested levels, and 1 when a scene reload fails or a
// level exceeds its budget. Preferences must be open before the scene loads and stay open until
// the world is gone.
int Soak(int levels, std::uint64_t seed) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("bonk-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  Log::SetConsoleEnabled(false);
  Prefs::Open(data / kPreferenceFileName);
  Random::InitState(seed);
  AssetPaths::AddRoot(BONK_GENERATED_ASSETS_DIR);
  AssetPaths::AddRoot(std::filesystem::path(BONK_SOURCE_DIR) / "assets");
  ComponentRegistry& registry = ComponentRegistry::Default();
  RegisterAllComponents(registry);

  const std::filesystem::path scene =
      std::filesystem::path(BONK_SOURCE_DIR) / "assets/scenes/game.json";
  int status = 0;
  {
    // The block ends the world's life before Prefs::Close and the removal of the folder below.
    World world;
    AutoplayDriver& bot = world.GetSystem<InputSystem>().UseSource<AutoplayDriver>();
    bool reloadFailed = false;
    // A failed reload is only noted here; the loop sees the flag after the current tick and stops.
    InstallSceneLoader(world, SceneList{{0, scene}}, registry, [&](const SceneError& error) {
      std::cerr << "reload failed: " << error.what() << "\n";
      reloadFailed = true;
    });
    LoadSceneFile(world, scene, registry);
    world.SetActiveSceneIndex(0);

    std::size_t reported = 0;
    double levelStart = 0.0;
    // The count is compared as a signed number, so a zero or negative request ends at once instead
    // of turning into a huge unsigned one.
    while (static_cast<int>(bot.Finished().size()) < levels && !reloadFailed) {
      world.Tick(kFrame);
      if (bot.Finished().size() > reported) {
        reported = bot.Finished().size();
        // Each finished level restarts the budget, which is counted in simulated time: 600 seconds
        // are about 36000 frames, however fast the machine runs them.
        levelStart = world.ElapsedTime();
        std::cerr << FormatAutoplayLevel(bot.Finished().back()) << " rss_mb=" << ResidentMegabytes()
                  << "\n";
        // Only these measurements go to standard output; progress goes to the error stream. With
        // levels=10 both conditions hold together and one line is printed, and with fewer than 10
        // only the last level gives one.
        if (reported == 10 || static_cast<int>(reported) == levels) {
          std::cout << "rss_mb_level_" << reported << ": " << ResidentMegabytes() << std::endl;
        }
      }
      if (world.ElapsedTime() - levelStart > kLevelBudget) {
        std::cerr << "stuck after " << reported << " levels: " << bot.PlayTaps() << " play taps, "
                  << bot.Swings() << " swings, " << world.Objects().size() << " objects\n";
        ReportEnemies();
        status = 1;
        break;
      }
    }
    // A failed reload overrides the status; otherwise the 1 set for a stuck level is kept.
    status = reloadFailed ? 1 : status;
    world.DestroyAllObjects();
  }
  Prefs::Close();
  std::filesystem::remove_all(data);
  return status;
}

}  // namespace
}  // namespace bonk

int main(int argc, char** argv) {
  // The heap as the game sets it up.
  bonk::UseLargePagesForHeap();
  // Text that is not a number becomes 0 through atoi, and then no level is played.
  const int levels = argc > 1 ? std::atoi(argv[1]) : 200;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  return bonk::Soak(levels, seed);
}
