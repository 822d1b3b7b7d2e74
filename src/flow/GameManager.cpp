/*
 * Runs a level from scene load to result. OnCreate reads the stored selection and catalogues and
 * dresses the player, StartGamePlay sets enemies, camera and player going, and LevelComplete or
 * LevelFailed brings up the matching screen. A win raises the stored level numbers, and loading
 * the scene again then plays the next level. The catalogues are saved when the component is
 * disabled, a new selection at once. Scene references are checked at the moment of use, so an
 * empty one throws with its name.
 */
#include "flow/GameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <string_view>

#include "camera_hud/CameraFollow.h"
#include "camera_hud/GamePlayScreen.h"
#include "enemies/AISpawner.h"
#include "flow/NothingFound.h"
#include "flow/PlayerData.h"
#include "flow/StoredSelection.h"
#include "flow/StringManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Instantiate.h"
#include "player/AnimationManager.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/RateUS_Share.h"
#include "screens/UiMananger.h"
#include "shop/ShopDisplay.h"
#include "util/Extension.h"

namespace bonk {
namespace {

// The scene must set these references; an empty one gets a message naming it instead of a crash.
template <class T>
T& Required(const Ref<T>& ref, const Component& owner, std::string_view what) {
  if (T* target = ref.Get()) {
    return *target;
  }
  throw std::runtime_error(fmt::format("{}: {} is empty", owner.gameObject().Path(), what));
}

UiMananger& Screens() {
  if (!UiMananger::instance) {
    throw std::runtime_error("GameManager: the scene has no UiMananger to show its screens");
  }
  return *UiMananger::instance;
}

}  // namespace

void GameManager::OnCreate() {
  PlayerData::Init(false);
  // Set before SetPlayer creates the model, so code that runs from there on already finds this
  // manager.
  instance = this;
  Device::Current().KeepScreenAwake(true);
  SetTheFloor();
  selectedCharacter = StoredSelection::Read(StringManager::PF_SELECTED_CHAR);
  selectedWeapon = StoredSelection::Read(StringManager::PF_SELECTED_WEAPON);
  // The scene's lists go in and the returned ones take their place, so nothing should look items
  // up before this point.
  unlockCharacter = PlayerData::GetCharactersFromLocal(unlockCharacter, unlockEverythings);
  unlockWeapons = PlayerData::GetWeaponsFromLocal(unlockWeapons, unlockEverythings);
  // Comes last because it needs both the selection and the character catalogue read above.
  SetPlayer();
}

void GameManager::OnDisable() {
  PlayerData::SaveUnlockData(unlockCharacter, unlockWeapons);
}

void GameManager::SetTheFloor() {
  // The draw happens even without floors; its result then goes unused.
  const int index = Random::Range(0, static_cast<int>(floors.size()));
  for (const Ref<GameObject>& floor : floors) {
    // Closing them all first leaves only the drawn floor open, whatever the scene had switched on.
    Extension::Close(floor);
  }
  // A scene without floors has nothing to show.
  if (floors.empty()) {
    return;
  }
  Extension::Open(floors[static_cast<std::size_t>(index)]);
}

void GameManager::SetPlayer() {
  if (unlockCharacter.empty()) {
    throw std::runtime_error(
        fmt::format("{}: GameManager.unlockCharacter is empty; no character to dress the player in",
                    gameObject().Path()));
  }
  const auto found =
      std::find_if(unlockCharacter.begin(), unlockCharacter.end(),
                   [this](const GMCharacter& item) { return item.id == selectedCharacter; });
  // A selected id that the catalogue does not hold falls back to the first character, while
  // selectedCharacter keeps the id it had.
  const GMCharacter& item = found == unlockCharacter.end() ? unlockCharacter.front() : *found;
  PlayerController& player = Required(controller, *this, "GameManager.controller");
  GameObject& modelTemplate =
      Required(item.obj, *this, fmt::format("the model of character {}", ToString(item.id)));

  GameObject& model = Instantiate(modelTemplate, &player.transform());
  // Puts the copy on the player's origin, whatever offset its template carries.
  model.transform().SetLocalPosition(glm::vec3(0.0f));

  AnimationManager* manager = model.GetComponentInChildren<AnimationManager>(true);
  if (!manager) {
    throw std::runtime_error(
        fmt::format("{}: the character model has no AnimationManager", model.Path()));
  }
  ShopDisplay& display = Required(manager->display, *manager, "AnimationManager.display");
  display.DisplayItem(selectedWeapon);
  // The player and its death component must both point at the new model's parts; after a change of
  // character the old ones went with the destroyed model.
  player.SetAnimationManager(*manager);
  Required(player.death, player, "PlayerController.death").hammer = display.gameObject();
}

void GameManager::StartGamePlay() {
  // These three references are used before any screen is switched, so an empty one throws before
  // the home screen is closed.
  Required(aiSpawner, *this, "GameManager.aiSpawner").StartAllAIMovement(true);
  Required(controller, *this, "GameManager.controller").gameComplete = false;
  Required(cameraFollow, *this, "GameManager.cameraFollow").SetCameraToFollow();
  UiMananger& screens = Screens();
  Extension::Open(screens.gamePlay);
  Extension::Close(screens.homeScreen);
  // The player's move flag is set by a delayed call 0.001 s later, not within this one.
  Invoke(&GameManager::ActivatePlayer, 0.001f);
}

void GameManager::ActivatePlayer() {
  Required(controller, *this, "GameManager.controller").move = true;
}

void GameManager::LevelComplete() {
  // Read before WriteNewLevelNumber raises it. The stored number is one less than the level shown,
  // so 7 stands for the eighth level.
  const int levelWon =
      Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY, StringManager::PF_INT_DEFAULT);
  UiMananger& screens = Screens();
  // After the eighth and the sixteenth level.
  if (levelWon == 7 || levelWon == 15) {
    Extension::Open(screens.rateUs);
  }
  // Saved before the unlock goal is chosen, so the progress is kept even if a later step throws.
  WriteNewLevelNumber();

  // An even chance decides which catalogue is preferred. The call reports through isWeapon which
  // kind the returned group is.
  const bool preferWeapon = Random::Range(0.0f, 1.0f) > 0.5f;
  bool isWeapon = false;
  const std::vector<GMCharacter>* group = GetAvailableUnlockableGroup(isWeapon, preferWeapon);
  // This value stays when no group comes back, and also when GetItemToUnlock throws.
  UnlockGoal goal{GMCharacter::NoItem(), false};
  if (group) {
    try {
      goal = GetItemToUnlock(*group, isWeapon);
    } catch (const NothingFound& error) {
      // Only partly owned items are left: no new goal can start, but the player must still
      // get the win screen and its way on to the next level.
      Log::Warning("No unlock goal for this win ({}); the win screen shows no item", error.what());
    }
  }
  Required(screens.levelComplete, screens, "UiMananger.levelComplete")
      .ShowLevelResult(goal.item, goal.isWeapon);
}

// The two numbers are stored under separate keys and each rises from its own value, so they need
// not be equal.
void GameManager::WriteNewLevelNumber() {
  Prefs::SetInt(StringManager::PF_LEVEL_DISPLAY,
                Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY, StringManager::PF_INT_DEFAULT) + 1);
  Prefs::SetInt(StringManager::PF_LEVEL_LOAD,
                Prefs::GetInt(StringManager::PF_LEVEL_LOAD, StringManager::PF_INT_DEFAULT) + 1);
  Prefs::Save();
}

void GameManager::LevelFailed() {
  UiMananger& screens = Screens();
  Required(screens.levelLose, screens, "UiMananger.levelLose").ShowResult();
}

// Every level plays in the same scene: loading it again is enough, because the spawner picks its
// record by the stored level number. After a loss that number is unchanged, so the same level
// returns.
void GameManager::LoadNextLevel() {
  const int active = world().ActiveSceneIndex();
  if (active < 0) {
    throw std::logic_error("GameManager: no scene was loaded by build index, so none can reload");
  }
  world().LoadScene(active);
}

void GameManager::RevivePlayer() {
  // The player is revived before the enemies are sent on a new roam.
  Required(controller, *this, "GameManager.controller").Revive();
  Required(aiSpawner, *this, "GameManager.aiSpawner").PlayerIsRevived();
}

void GameManager::ShowDirectionArrows(const std::vector<Ref<AIController>>& ais) {
  Screens().ShowDirectionArrows(ais);
}

int GameManager::GetLevel() const {
  return Prefs::GetInt(StringManager::PF_LEVEL_DISPLAY, StringManager::PF_INT_DEFAULT) + 1;
}

// Picks by drawing from the whole catalogue until the id differs from the selected one. Only the
// id is compared, so characters that are still locked can come up too.
Ref<GameObject> GameManager::RandomCharacter() const {
  // Drawing until another character comes up would never end without one.
  const bool anotherExists =
      std::any_of(unlockCharacter.begin(), unlockCharacter.end(),
                  [this](const GMCharacter& item) { return item.id != selectedCharacter; });
  if (!anotherExists) {
    throw std::runtime_error(fmt::format(
        "{}: the character catalogue holds no character other than the selected {} for an "
        "enemy to wear",
        gameObject().Path(), ToString(selectedCharacter)));
  }
  for (;;) {
    const GMCharacter& item = unlockCharacter[static_cast<std::size_t>(
        Random::Range(0, static_cast<int>(unlockCharacter.size())))];
    // With four characters of different ids, about one draw in four is repeated.
    if (item.id != selectedCharacter) {
      return item.obj;
    }
  }
}

// The unlock rules live in Progression; this method and the next ones pass their arguments on to
// it.
std::vector<GMCharacter>* GameManager::GetAvailableUnlockableGroup(bool& isWeapon, bool weapon) {
  return Progression().GetAvailableUnlockableGroup(isWeapon, weapon);
}

// Can throw NothingFound, which LevelComplete turns into a win screen without an item.
UnlockGoal GameManager::GetItemToUnlock(const std::vector<GMCharacter>& data, bool IsWeapon) {
  return Progression().GetItemToUnlock(data, IsWeapon);
}

GMCharacter GameManager::GetRandomItem(const std::vector<GMCharacter>& data) const {
  return UnlockProgression::GetRandomItem(data);
}

void GameManager::SetCharAsUnlocked(UnlockId id, float amount) {
  Progression().SetCharAsUnlocked(id, amount);
}

void GameManager::SetWeaponAsUnlocked(UnlockId id, float amount) {
  Progression().SetWeaponAsUnlocked(id, amount);
}

void GameManager::SetNewSelected(UnlockId newCharacter, UnlockId newWeapon) {
  selectedCharacter = newCharacter;
  selectedWeapon = newWeapon;
  // Stored before the player is looked up, so the early return below does not lose the choice.
  StoredSelection::Write(StringManager::PF_SELECTED_CHAR, newCharacter);
  StoredSelection::Write(StringManager::PF_SELECTED_WEAPON, newWeapon);
  // While the scene goes away (the shop closing with it) the player may be gone already; the
  // stored selection is all the next load needs.
  const PlayerController* player = controller.Get();
  if (!player || player->gameObject().IsDestroying()) {
    return;
  }
  if (player->anim) {
    // Removed at once, so that the old model is gone before SetPlayer puts the new one under the
    // player.
    world().DestroyImmediate(player->anim->gameObject());
  }
  SetPlayer();
}

void GameManager::Fields(FieldVisitor& visitor) {
  visitor.Field("unlockEverythings", unlockEverythings);
  visitor.Field("aiSpawner", aiSpawner);
  visitor.Field("controller", controller);
  visitor.Field("cameraFollow", cameraFollow);
  // OnCreate overwrites both selections with the stored ones.
  visitor.Field("selectedCharacter", selectedCharacter);
  visitor.Field("selectedWeapon", selectedWeapon);
  visitor.Field("floors", floors);
  visitor.Field("unlockCharacter", unlockCharacter);
  visitor.Field("unlockWeapons", unlockWeapons);
}

}  // namespace bonk
