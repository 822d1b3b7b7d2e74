// A game scene built in code for the game manager's tests: a player, an enemy spawner, the
// follow camera, floors, the screens and both catalogues with model templates, every level
// attempt a fresh build as a scene reload makes it. Each test starts as a fresh app start on
// an empty preference store in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "camera_hud/CameraFollow.h"
#include "common/TempDir.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "flow/PlayerData.h"
#include "platform/anim/Animation.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/AnimationManager.h"
#include "player/ClipModel.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/Loading.h"
#include "screens/RateUS_Share.h"
#include "screens/Settings.h"
#include "screens/UiMananger.h"
#include "shop/ShopDisplay.h"
#include "util/LogCapture.h"
#include "util/SoundManager.h"

namespace bonk::test {

// What one build of the scene holds.
struct GameScene {
  Ref<GameManager> manager;
  Ref<UiMananger> screens;
  Ref<PlayerController> controller;
  Ref<PlayerDeath> death;
  Ref<AISpawner> spawner;
  Ref<CameraFollow> camera;
  // One enemy as the spawner would have placed it.
  Ref<AIController> enemy;
  std::vector<Ref<GameObject>> floors;
  // Model templates by catalogue position.
  std::vector<Ref<GameObject>> characterTemplates;
};

class GameSceneTest : public ::testing::Test {
 protected:
  GameSceneTest() {
    Prefs::Open(dir.Path() / "prefs.sqlite");
    ResetStaticState();
    device = &static_cast<HeadlessDevice&>(Device::SetCurrent(std::make_unique<HeadlessDevice>()));
    Random::InitState(5);
    world.SetRethrowHookErrors(true);
    world.SetSceneLoader([this](World& w, int) { scene = Build(w); });
    ModelCache::Clear();
    AssetPaths::ClearRoots();
    AssetPaths::AddRoot(dir.Path());
    WriteClipModel(dir.Path() / "character.gltf", {{"Walk", 1.0f, true},
                                                   {"Smash", 0.5f, false},
                                                   {"Lift", 0.5f, false},
                                                   {"Dance", 2.0f, true}});
    ComponentRegistry& registry = ComponentRegistry::Default();
    registry.Register<Animation>("Animation");
    registry.Register<AnimationManager>("AnimationManager");
    registry.Register<ShopDisplay>("ShopDisplay");
  }
  ~GameSceneTest() override {
    world.DestroyAllObjects();
    ResetStaticState();
    Prefs::Close();
    AssetPaths::ClearRoots();
    ModelCache::Clear();
  }

  static void ResetStaticState() {
    PlayerData::ResetStaticState();
    GameManager::ResetStaticState();
    UiMananger::ResetStaticState();
    AISpawner::ResetStaticState();
    SoundManager::ResetStaticState();
  }

  // The first load of the scene in this run.
  void Load() { world.LoadSceneNow(0); }

  GameManager& Manager() const { return *scene.manager; }
  UiMananger& Screens() const { return *scene.screens; }

  // The player's current character model: the only model object under the player.
  GameObject* PlayerModel() const {
    GameObject* found = nullptr;
    for (Transform* child : scene.controller->transform().Children()) {
      if (!child->gameObject().IsDestroying() &&
          child->gameObject().GetComponent<AnimationManager>()) {
        EXPECT_EQ(found, nullptr) << "the player wears more than one model";
        found = &child->gameObject();
      }
    }
    return found;
  }

  // The weapon objects of the model's hand that are shown.
  static std::vector<std::string> ShownWeapons(GameObject& model) {
    std::vector<std::string> shown;
    const ShopDisplay* display = model.GetComponent<AnimationManager>()->display.Get();
    for (const GMCharacter& entry : display->data) {
      if (entry.obj && entry.obj->ActiveSelf()) {
        shown.push_back(entry.obj->Name());
      }
    }
    return shown;
  }

  std::vector<UnlockId> characterIds = {UnlockId::REG_1, UnlockId::REG_2, UnlockId::REG_3,
                                        UnlockId::EP_1, UnlockId::EP_2};
  std::vector<UnlockId> weaponIds = {UnlockId::REG_1, UnlockId::REG_2, UnlockId::REG_3,
                                     UnlockId::EP_2};
  int floorCount = 3;
  // A floor entry left empty in the scene; -1 for none.
  int emptyFloorIndex = -1;
  bool unlockEverythings = false;

  TempDir dir;
  LogCapture log;
  HeadlessDevice* device = nullptr;
  World world;
  GameScene scene;

 private:
  GameScene Build(World& w) const;
  GameObject& CharacterTemplate(World& w, Transform& holder, UnlockId id) const;
};

}  // namespace bonk::test
