/*
 * Builds the shop's scene in code and drives it for the tests. The constructor prepares shared
 * services (preference store, device, random seed, asset roots, component registry) and installs
 * Build as the scene loader, but creates no scene objects. Load runs that loader, and only then do
 * shop and player refer to anything, so the queries for cells, weapons and the character need a
 * loaded scene. RestartApp repeats the load on the same store file, and the destructor clears the
 * shared state for the next test.
 */
#include "ShopScene.h"

#include <memory>

#include "common/TestCharacter.h"
#include "flow/PlayerData.h"
#include "platform/anim/Animation.h"
#include "platform/core/Random.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "player/AnimationManager.h"
#include "player/ClipModel.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"
#include "screens/UiMananger.h"
#include "shop/ShopComponents.h"
#include "shop/ShopDisplay.h"
#include "util/SoundManager.h"

namespace bonk::test {
namespace {

template <class T>
T& Child(World& w, const std::string& name, Transform& parent, bool active = true) {
  GameObject& object = w.CreateObject(name, &parent);
  object.AddComponent<RectTransform>();
  object.SetActive(active);
  return object.AddComponent<T>();
}

}  // namespace

ShopSelectable& MakeCell(World& world, const std::string& name, Transform* parent) {
  GameObject& object = world.CreateObject(name, parent);
  object.AddComponent<RectTransform>();
  object.AddComponent<Image>();
  object.AddComponent<Button>();
  ShopSelectable& cell = object.AddComponent<ShopSelectable>();
  cell.lockedColor = {0.3f, 0.3f, 0.3f, 1.0f};
  cell.background = Child<Image>(world, "Background", object.transform());
  cell.locked = Child<Image>(world, "Locked", object.transform());
  cell.unlocked = Child<Image>(world, "Unlocked", object.transform(), false);
  cell.selected = Child<Image>(world, "Selected", object.transform(), false);
  // The count label is a child of the badge, not of the cell, so hiding the badge hides the count
  // with it.
  GameObject& badge = world.CreateObject("AdCounter", &object.transform());
  badge.SetActive(false);
  cell.adCounter = badge;
  cell.adCount = Child<Label>(world, "AdCount", badge.transform());
  cell.adCount->text = "template";
  return cell;
}

ShopSceneTest::ShopSceneTest() {
  Prefs::Open(dir.Path() / "prefs.sqlite");
  ResetStaticState();
  device = &static_cast<HeadlessDevice&>(Device::SetCurrent(std::make_unique<HeadlessDevice>()));
  Random::InitState(7);
  world.SetRethrowHookErrors(true);
  // The index is ignored, so any load builds this same scene. The captured this stays valid
  // because world is a member of the same fixture.
  world.SetSceneLoader([this](World& w, int) { Build(w); });
  ModelCache::Clear();
  AssetPaths::ClearRoots();
  AssetPaths::AddRoot(dir.Path());
  WriteClipModel(
      dir.Path() / "character.gltf",
      {{"Walk", 1.0f, true}, {"Smash", 0.5f, false}, {"Lift", 0.5f, false}, {"Dance", 2.0f, true}});
  ComponentRegistry& registry = ComponentRegistry::Default();
  registry.Register<Animation>("Animation");
  registry.Register<AnimationManager>("AnimationManager");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<Image>("Image");
  registry.Register<Label>("Label");
  registry.Register<Button>("Button");
  RegisterShopComponents(registry);
}

ShopSceneTest::~ShopSceneTest() {
  // The world member would otherwise be destroyed after this body, with the store already closed.
  // Clearing it here lets teardown code in the components find the store open and the static state
  // in place.
  world.DestroyAllObjects();
  ResetStaticState();
  Prefs::Close();
  AssetPaths::ClearRoots();
  ModelCache::Clear();
}

// Static state outlives a world, so without this a new test or a restarted app would begin with
// what the last one left.
void ShopSceneTest::ResetStaticState() {
  PlayerData::ResetStaticState();
  GameManager::ResetStaticState();
  UiMananger::ResetStaticState();
  SoundManager::ResetStaticState();
}

void ShopSceneTest::Load() {
  world.LoadSceneNow(0);
}

// References to cells or other scene objects taken before this call are dead afterwards, while
// shop and player are set anew by Build. The device with its recorded toasts is not replaced, nor
// is the random seed set again.
void ShopSceneTest::RestartApp() {
  world.DestroyAllObjects();
  ResetStaticState();
  Prefs::Close();
  Prefs::Open(dir.Path() / "prefs.sqlite");
  Load();
}

// Time is rounded up to whole frames: 0.12 gives three, starting at 0, 0.05 and 0.10. At an exact
// multiple the float sum can fall just short and add one more frame, so leave a margin around
// timed events.
void ShopSceneTest::Run(float seconds) {
  for (float t = 0.0f; t < seconds; t += 0.05f) {
    world.Tick(0.05f);
  }
}

ShopSelectable& ShopSceneTest::Cell(UnlockId id) const {
  for (const Ref<ShopSelectable>& cell : shop->selectables) {
    if (cell && cell->data.id == id) {
      return *cell;
    }
  }
  // ADD_FAILURE only records the failure, and there is no cell to return a reference to, so the
  // throw is what stops the test.
  ADD_FAILURE() << "no cell for " << ToString(id);
  throw std::runtime_error("no cell");
}

// Returns a list so that a test also notices two weapons shown at once, or none. It reads each
// weapon's own active flag, not those of its parents.
std::vector<std::string> ShopSceneTest::PlayerWeapons() const {
  std::vector<std::string> shown;
  const auto* controller = player->GetComponent<PlayerController>();
  for (const GMCharacter& entry : controller->anim->display->data) {
    if (entry.obj && entry.obj->ActiveSelf()) {
      shown.push_back(entry.obj->Name());
    }
  }
  return shown;
}

std::string ShopSceneTest::PlayerCharacter() const {
  return player->GetComponent<PlayerController>()->anim->gameObject().Name();
}

GameObject& ShopSceneTest::CharacterTemplate(World& w, Transform& holder, UnlockId id) const {
  return BuildTestCharacter(w, holder, id, weaponIds);
}

void ShopSceneTest::Build(World& w) {
  World::Batch batch(w);
  GameObject& templates = w.CreateObject("__templates");
  templates.SetActive(false);

  GameObject& playerObject = w.CreateObject("Player");
  PlayerController& controller = playerObject.AddComponent<PlayerController>();
  controller.death = playerObject.AddComponent<PlayerDeath>();
  controller.collider = playerObject.AddComponent<CapsuleCollider>();
  player = playerObject;

  GameObject& managerObject = w.CreateObject("GameManager");
  GameManager& manager = managerObject.AddComponent<GameManager>();
  manager.controller = controller;
  // Catalogue order follows the id lists, and the tests index into it: weapon 2 is REG_3 and
  // character 3 is EP_1.
  for (const UnlockId id : characterIds) {
    GMCharacter item;
    item.id = id;
    item.obj = CharacterTemplate(w, templates.transform(), id);
    manager.unlockCharacter.push_back(item);
  }
  for (const UnlockId id : weaponIds) {
    GMCharacter item;
    item.id = id;
    item.obj = w.CreateObject("weapon_" + ToString(id), &templates.transform());
    manager.unlockWeapons.push_back(item);
  }

  GameObject& canvas = w.CreateObject("Canvas");
  GameObject& shopObject = w.CreateObject("Shope", &canvas.transform());
  shopObject.SetActive(false);
  Transform& root = shopObject.transform();
  Shope& screen = shopObject.AddComponent<Shope>();
  screen.coins = Child<Label>(w, "Coins", root);
  screen.txtAdBtn = Child<Label>(w, "TxtAdBtn", root);
  screen.txtNormalBtn = Child<Label>(w, "TxtNormalBtn", root);
  screen.regMat.name = "regular";
  screen.epicMat.name = "epic";
  screen.regSprite = AssetPath{"sprites/cell_regular.png"};
  screen.epicSprite = AssetPath{"sprites/cell_epic.png"};
  screen.characterPrefab = MakeCell(w, "CharacterCell", &templates.transform());
  screen.weaponPrefab = MakeCell(w, "WeaponCell", &templates.transform());
  screen.regularContainer = Child<RectTransform>(w, "Regular", root);
  screen.epicContainer = Child<RectTransform>(w, "Epic", root);
  screen.btnRegular = Child<Button>(w, "BtnRegular", root);
  screen.btnEpic = Child<Button>(w, "BtnEpic", root);
  const auto tab = [&](const std::string& name, bool purchases) -> Tab& {
    Tab& made = Child<Tab>(w, name, root);
    GameObject& container = w.CreateObject("Buttons", &made.transform());
    made.btnContainer = container;
    if (purchases) {
      made.normalPurchase = Child<Button>(w, "NormalPurchase", container.transform());
      made.watchAdButton = Child<Button>(w, "WatchAd", container.transform());
    } else {
      // No field refers to this button, so a tab made without purchases leaves normalPurchase and
      // watchAdButton unset; of the two tabs, that is the epic one.
      Child<Button>(w, "AdUnlock", container.transform());
    }
    return made;
  };
  screen.tabRegular = tab("TabRegular", true);
  screen.tabEpic = tab("TabEpic", false);
  const auto stand = [&](const std::string& name, const std::vector<UnlockId>& ids) {
    GameObject& object = w.CreateObject(name, &root);
    ShopDisplay& display = object.AddComponent<ShopDisplay>();
    for (const UnlockId id : ids) {
      GMCharacter entry;
      entry.id = id;
      entry.obj = w.CreateObject(name + "_" + ToString(id), &object.transform());
      display.data.push_back(entry);
    }
    return Ref<ShopDisplay>(display);
  };
  screen.weaponDisplay = stand("WeaponStand", weaponIds);
  screen.characterDisplay = stand("CharacterStand", characterIds);
  for (const UnlockId id : characterIds) {
    // The pictures are paths only, such as sprites/char_EP_1.png. No such files are written, and
    // the tests compare the paths.
    screen.charImages.push_back({id, AssetPath{"sprites/char_" + ToString(id) + ".png"}});
  }
  for (const UnlockId id : weaponIds) {
    screen.weaponImages.push_back({id, AssetPath{"sprites/weapon_" + ToString(id) + ".png"}});
  }
  shop = screen;
  // The commit comes last, when the references between manager, player and shop are all filled in.
  batch.Commit();
}

}  // namespace bonk::test
