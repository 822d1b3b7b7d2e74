/*
 * Builds a repeatable crowd for frame timing and takes it down again. The constructor resets the
 * game's static state, opens a temporary preference store, loads the scene, swaps in its own spawn
 * points and level, then runs three frames before starting play. After that the caller advances
 * the world with Tick and can call EndFirstRoams to change what the enemies do. Preferences, asset
 * roots, the random generator and the game's statics belong to the whole process, so only one
 * level should exist at a time.
 */
#include "CrowdLevel.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "app/AllComponents.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "screens/UiMananger.h"
#include "util/SoundManager.h"

namespace bonk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::filesystem::path kSourceDir = BONK_BENCH_SOURCE_DIR;

AISpawner& FindSpawner(const World& world) {
  AISpawner* spawner = world.FindObjectOfType<AISpawner>();
  if (!spawner) {
    throw std::runtime_error("the game scene has no AISpawner");
  }
  return *spawner;
}

}  // namespace

CrowdLevel::CrowdLevel(int enemies, unsigned seed)
    : dataFolder_(std::filesystem::temp_directory_path() /
                  fmt::format("bonk-bench-sim-{}", ::getpid())) {
  ResetGameState();
  Log::SetConsoleEnabled(false);
  // The process id keeps parallel runs apart, but an earlier level in this process or a reused id
  // can leave the same folder behind, so it is emptied first.
  std::filesystem::remove_all(dataFolder_);
  std::filesystem::create_directories(dataFolder_);
  Prefs::Open(dataFolder_ / kPreferenceFileName);
  Random::InitState(seed);
  AssetPaths::ClearRoots();
  AssetPaths::AddRoot(BONK_BENCH_ASSETS_DIR);
  AssetPaths::AddRoot(kSourceDir / "assets");
  RegisterAllComponents(ComponentRegistry::Default());
  world_.SetRethrowHookErrors(true);

  LoadSceneFile(world_, kSourceDir / "assets/scenes/game.json", ComponentRegistry::Default());
  world_.SetActiveSceneIndex(0);
  // This has to come before the first tick, because the spawner reads its points and levels then.
  ScatterSpawnPoints(enemies, seed);
  // The spawner populates the level at its first frame, the enemies settle at theirs.
  for (int i = 0; i < 3; ++i) {
    world_.Tick(kFrame);
  }
  if (!GameManager::instance) {
    throw std::runtime_error("the game scene has no GameManager");
  }
  GameManager::instance->StartGamePlay();
}

CrowdLevel::~CrowdLevel() {
  // Objects go while preferences and static state still exist, since their teardown may use both;
  // world_ itself is destroyed only after this body.
  world_.DestroyAllObjects();
  Prefs::Close();
  ResetGameState();
  AssetPaths::ClearRoots();
  ModelCache::Clear();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataFolder_, ignored);
}

void CrowdLevel::Tick() {
  world_.Tick(kFrame);
}

AISpawner& CrowdLevel::Spawner() const {
  return FindSpawner(world_);
}

void CrowdLevel::EndFirstRoams() {
  for (const Ref<AIController>& ai : Spawner().ais) {
    if (ai) {
      ai->first = false;
    }
  }
}

int CrowdLevel::AliveEnemies() const {
  int alive = 0;
  for (const Ref<AIController>& ai : FindSpawner(world_).AIS()) {
    if (ai && ai->Alive()) {
      ++alive;
    }
  }
  return alive;
}

// Each benchmark builds a fresh level; the game keeps a few things across scene loads.
void CrowdLevel::ResetGameState() {
  PlayerData::ResetStaticState();
  GameManager::ResetStaticState();
  UiMananger::ResetStaticState();
  AISpawner::ResetStaticState();
  SoundManager::ResetStaticState();
}

// Uniform over the disc the enemies roam, at the height they roam.
void CrowdLevel::ScatterSpawnPoints(int enemies, unsigned seed) {
  AISpawner& spawner = FindSpawner(world_);
  GameObject& folder = world_.CreateObject("CrowdSpawnPoints", &spawner.transform());
  // A generator of its own makes the layout depend on the seed alone, not on how often Random was
  // drawn from before.
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  spawner.spawnPoints.clear();
  for (int i = 0; i < enemies; ++i) {
    // The square root evens out the density, as area grows with the square of the radius: a draw
    // of 0.25 gives half the radius, and that inner disc holds a quarter of the area.
    const float radius = AIController::kRoamRadius * std::sqrt(unit(generator));
    const float angle = 2.0f * 3.14159265f * unit(generator);
    GameObject& point = world_.CreateObject(fmt::format("Crowd_{}", i), &folder.transform());
    point.transform().SetPosition({AIController::kArenaCentreX + radius * std::cos(angle),
                                   AIController::kRoamHeight, radius * std::sin(angle)});
    spawner.spawnPoints.emplace_back(&point.transform());
  }
  // One level replaces the scene's list, with as many enemies as there are points.
  spawner.levels = {LevelData{AIDifficulty::HarmLess, 0, enemies}};
}

}  // namespace bonk
