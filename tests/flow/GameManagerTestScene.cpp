/*
 * Builds a complete game scene in code each time the world loads one. Objects are created in
 * dependency order, so that the player exists before the spawner, enemy and camera that refer to
 * it, and the manager comes late because it is handed nearly all of them. The fixture's settings
 * (ids, floor count, empty floor, unlock flag) are read during the build, so tests set them before
 * loading. The returned references are what the fixture keeps until the next load replaces them.
 */
#include "GameManagerTestScene.h"

#include <glm/vec3.hpp>

#include "common/TestCharacter.h"
#include "common/TestHud.h"
#include "platform/math/Curve.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "shop/Shope.h"

namespace bonk::test {

GameObject& GameSceneTest::CharacterTemplate(World& w, Transform& holder, UnlockId id) const {
  GameObject& model = BuildTestCharacter(w, holder, id, weaponIds);
  // The template's own pose, which the model under the player keeps.
  model.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  model.transform().SetLocalScale(glm::vec3(1.5f));
  model.transform().SetLocalPosition({4.0f, 5.0f, 6.0f});
  return model;
}

GameScene GameSceneTest::Build(World& w) const {
  World::Batch batch(w);
  GameScene built;

  GameObject& templates = w.CreateObject("__templates");
  // The catalogue models and weapons hang below this inactive root, which keeps the templates
  // themselves out of play.
  templates.SetActive(false);

  GameObject& player = w.CreateObject("Player");
  built.controller = player.AddComponent<PlayerController>();
  built.death = player.AddComponent<PlayerDeath>();
  built.controller->death = built.death;
  built.controller->collider = player.AddComponent<CapsuleCollider>();

  GameObject& spawnerObject = w.CreateObject("AISpawner");
  built.spawner = spawnerObject.AddComponent<AISpawner>();
  // The spawner is switched off so that the enemy placed by hand below is the only one, and tests
  // know exactly which one to ask.
  built.spawner->SetEnabled(false);
  built.spawner->controller = built.controller;
  GameObject& enemy = w.CreateObject("Enemy");
  built.enemy = enemy.AddComponent<AIController>();
  built.enemy->papa = built.spawner;
  // The enemy gets its own EP_1 model, not one from the catalogue, so it is dressed even when a
  // test shortens characterIds.
  built.enemy->anim =
      CharacterTemplate(w, enemy.transform(), UnlockId::EP_1).GetComponent<AnimationManager>();
  built.spawner->ais.push_back(built.enemy);

  GameObject& cameraObject = w.CreateObject("Main Camera");
  cameraObject.AddComponent<Camera>();
  built.camera = cameraObject.AddComponent<CameraFollow>();
  built.camera->target = player.transform();
  built.camera->followPosition = {0.0f, 20.0f, -20.0f};

  for (int i = 0; i < floorCount; ++i) {
    // The empty entry keeps its place in the list: with index 1 the floors are Floor0, nothing,
    // Floor2, and positions still match the names.
    built.floors.push_back(i == emptyFloorIndex
                               ? Ref<GameObject>()
                               : Ref<GameObject>(w.CreateObject("Floor" + std::to_string(i))));
  }

  GameObject& canvas = w.CreateObject("Canvas");
  const auto screen = [&](const char* name) -> GameObject& {
    return w.CreateObject(name, &canvas.transform());
  };
  UiMananger& screens = canvas.AddComponent<UiMananger>();
  Loading& loading = screen("Loading").AddComponent<Loading>();
  loading.timeToComplete = 0.5f;
  loading.curves.push_back(Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  screens.loading = loading;
  screens.gamePlay = AddTestHud(w, screen("GamePlay"));
  LevelWin& win = screen("LevelComplete").AddComponent<LevelWin>();
  win.characterFill = w.CreateObject("CharacterFill", &win.transform());
  screens.levelComplete = win;
  screens.levelLose = screen("LevelLose").AddComponent<LevelLose>();
  screens.homeScreen = screen("HomeScreen").AddComponent<HomeScreen>();
  screens.rateUs = screen("RateUs").AddComponent<RateUS_Share>();
  screens.shope = screen("Shop").AddComponent<Shope>();
  screens.settings = screen("Settings").AddComponent<Settings>();
  built.screens = screens;

  GameObject& managerObject = w.CreateObject("GameManager");
  GameManager& manager = managerObject.AddComponent<GameManager>();
  manager.unlockEverythings = unlockEverythings;
  manager.aiSpawner = built.spawner;
  manager.controller = built.controller;
  manager.cameraFollow = built.camera;
  manager.floors = built.floors;
  for (const UnlockId id : characterIds) {
    GameObject& holder = w.CreateObject("character_" + ToString(id), &templates.transform());
    GMCharacter item;
    item.id = id;
    item.obj = CharacterTemplate(w, holder.transform(), id);
    // The template list and the catalogue grow in the same pass, so one index means the same
    // character in both.
    built.characterTemplates.push_back(item.obj);
    manager.unlockCharacter.push_back(item);
  }
  for (const UnlockId id : weaponIds) {
    GMCharacter item;
    item.id = id;
    item.obj = w.CreateObject("weapon_" + ToString(id), &templates.transform());
    manager.unlockWeapons.push_back(item);
  }
  built.manager = manager;

  // Committed last, once the manager's references and both catalogues are filled in.
  batch.Commit();
  return built;
}

}  // namespace bonk::test
