/*
 * Sets up headless play of the shipped scene for the tests: a fresh run with its own saved game,
 * and on top of it a level that tests step frame by frame. Building a level resets the run-wide
 * state and opens the store before the scene loads, since the scene's components share both. From
 * then on time moves only through ticks of the world, and input goes in as pushed events that
 * those ticks consume.
 */
#include "GameScene.h"

#include <gtest/gtest.h>

#include "app/AllComponents.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "screens/UiMananger.h"
#include "util/SoundManager.h"

namespace bonk::test {

FreshRun::FreshRun(std::uint64_t seed) {
  ResetGameState();
  // The game logs every save; the tests' own failures are what should show.
  Log::SetConsoleEnabled(false);
  Prefs::Open(data_.Path() / kPreferenceFileName);
  Random::InitState(seed);
  AssetPaths::ClearRoots();
  AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
  AssetPaths::AddRoot(kSourceDir / "assets");
  RegisterAllComponents(ComponentRegistry::Default());
}

// A test may have closed the store itself, hence the check. Static state and cached models outlive
// a run, so they are cleared here for the next one.
FreshRun::~FreshRun() {
  if (Prefs::IsOpen()) {
    Prefs::Close();
  }
  ResetGameState();
  AssetPaths::ClearRoots();
  ModelCache::Clear();
  Log::SetConsoleEnabled(true);
}

void FreshRun::ResetGameState() {
  PlayerData::ResetStaticState();
  GameManager::ResetStaticState();
  UiMananger::ResetStaticState();
  AISpawner::ResetStaticState();
  SoundManager::ResetStaticState();
}

GameLevel::GameLevel(std::uint64_t seed) : run_(seed) {
  world_.SetRethrowHookErrors(true);
  input = &world_.GetSystem<InputSystem>().UseSource<ScriptedInput>();
  // The next level is a reload of the same scene, as in the program.
  InstallSceneLoader(world_, SceneList{{0, kShippedScene}}, ComponentRegistry::Default(),
                     [](const SceneError& error) { ADD_FAILURE() << error.what(); });
  Load();
}

void GameLevel::Load() {
  LoadSceneFile(world_, kShippedScene, ComponentRegistry::Default());
  world_.SetActiveSceneIndex(0);
  // The spawner populates the level at its first frame, the enemies settle at theirs.
  Frames(3);
  // Read only after the frames above. Without a game manager both keep what they held, which is
  // null on a first load, so tests assert them before use.
  if (GameManager::instance) {
    spawner = GameManager::instance->aiSpawner;
    player = GameManager::instance->controller;
  }
}

bool GameLevel::Shown(std::string_view path) {
  const GameObject* object = world_.Find(path);
  return object && object->ActiveInHierarchy();
}

std::string GameLevel::Text(std::string_view path) {
  const GameObject* object = world_.Find(path);
  const Label* label = object ? object->GetComponent<Label>() : nullptr;
  return label ? label->text : "(no label at " + std::string(path) + ")";
}

// Objects go first, while the store is still open for anything they write on unloading. The random
// sequence is not seeded again and carries on.
void GameLevel::Restart() {
  world_.DestroyAllObjects();
  Prefs::Save();
  Prefs::Close();
  FreshRun::ResetGameState();
  Prefs::Open(run_.DataDir() / kPreferenceFileName);
  Load();
}

void GameLevel::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    world_.Tick(kFrame);
  }
}

void GameLevel::RunFor(float seconds) {
  // Adding a half rounds to the nearest frame: a quotient of 179.99 gives 180 frames, where plain
  // truncation would give 179.
  Frames(static_cast<int>(seconds / kFrame + 0.5f));
}

void GameLevel::StartPlay() {
  GameManager::instance->StartGamePlay();
}

// True means the press and release were sent, one frame apart, not that the button reacted.
bool GameLevel::Tap(std::string_view buttonPath) {
  GameObject* button = world_.Find(buttonPath);
  if (!button || !button->ActiveInHierarchy()) {
    return false;
  }
  const auto* rect = button->GetComponent<RectTransform>();
  if (!rect) {
    return false;
  }
  const glm::vec2 centre = rect->ScreenRect().Center();
  input->Push(InputEvent::PointerDown(centre));
  Frames(1);
  input->Push(InputEvent::PointerUp(centre));
  Frames(1);
  return true;
}

}  // namespace bonk::test
