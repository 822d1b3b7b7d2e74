#include "GameScene.h"

#include "app/AllComponents.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "platform/scene/ComponentRegistry.h"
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

}  // namespace bonk::test
