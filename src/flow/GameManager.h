// The root of every level attempt: loads the saved data, dresses the player, carries the
// start, win, loss, revival and next-level transitions, and keeps the two item catalogues
// for the whole scene. The current scene's manager is reachable through instance.
#pragma once

#include <vector>

#include "flow/GMCharacter.h"
#include "flow/UnlockGoal.h"
#include "flow/UnlockId.h"
#include "flow/UnlockProgression.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

class AIController;
class AISpawner;
class CameraFollow;
class PlayerController;

class GameManager : public Component {
 public:
  // Empty before the first scene's manager is created and once its scene is gone.
  static inline Ref<GameManager> instance;

  // On a first start every item is owned.
  bool unlockEverythings = false;
  Ref<AISpawner> aiSpawner;
  Ref<PlayerController> controller;
  Ref<CameraFollow> cameraFollow;
  UnlockId selectedCharacter = UnlockId::REG_1;
  UnlockId selectedWeapon = UnlockId::REG_1;
  // Alternative arena floors; exactly one is shown per scene load.
  std::vector<Ref<GameObject>> floors;
  std::vector<GMCharacter> unlockCharacter;
  std::vector<GMCharacter> unlockWeapons;

  void OnCreate() override;
  // Saves both catalogues when the scene goes away.
  void OnDisable() override;
  void Fields(FieldVisitor& visitor) override;

  // Bound to the home screen's play control.
  void StartGamePlay();
  // Lets the player take input; runs a moment after StartGamePlay.
  void ActivatePlayer();
  void LevelComplete();
  void LevelFailed();
  // Reloads the scene at the end of the frame: the next level after a win, the same after a loss.
  void LoadNextLevel();
  void RevivePlayer();
  void ShowDirectionArrows(const std::vector<Ref<AIController>>& ais);
  // The level number shown to the user: the stored "levelDisplay" plus 1.
  int GetLevel() const;
  // The model template of a random character other than the selected one, locked or not.
  // Throws std::runtime_error when the catalogue holds no such character.
  Ref<GameObject> RandomCharacter() const;

  // Unlock progression on this manager's catalogues.
  std::vector<GMCharacter>* GetAvailableUnlockableGroup(bool& isWeapon, bool weapon);
  UnlockGoal GetItemToUnlock(const std::vector<GMCharacter>& data, bool IsWeapon);
  GMCharacter GetRandomItem(const std::vector<GMCharacter>& data) const;
  void SetCharAsUnlocked(UnlockId id, float amount);
  void SetWeaponAsUnlocked(UnlockId id, float amount);
  // Stores the selection and rebuilds the player's model with it.
  void SetNewSelected(UnlockId newCharacter, UnlockId newWeapon);
  // The catalogues themselves, not copies.
  std::vector<GMCharacter>& GetAllCharacters() { return unlockCharacter; }
  std::vector<GMCharacter>& GetAllWeapons() { return unlockWeapons; }

  // Back to start-of-run values, for tests that simulate a fresh app start.
  static void ResetStaticState() { instance = nullptr; }

 private:
  void WriteNewLevelNumber();
  void SetTheFloor();
  void SetPlayer();
  UnlockProgression Progression() { return UnlockProgression(unlockCharacter, unlockWeapons); }
};

}  // namespace bonk
