// A game scene built in code for the shop's tests: the game manager with both catalogues and
// a dressed player, and the shop screen with its labels, containers, tabs, stands and cell
// template. Each test starts as a fresh app start on an empty preference store in a
// temporary folder; RestartApp closes the app and starts it again on the same store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TempDir.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shop/ShopSelectable.h"
#include "shop/Shope.h"
#include "shop/Tab.h"
#include "util/LogCapture.h"

namespace bonk::test {

// A cell object with the images a cell template holds, in the template's starting look:
// locked shown; unlocked, selected and the badge hidden.
ShopSelectable& MakeCell(World& world, const std::string& name, Transform* parent);

class ShopSceneTest : public ::testing::Test {
 protected:
  ShopSceneTest();
  ~ShopSceneTest() override;

  // The first load of the scene in this run.
  void Load();
  void RestartApp();
  // Runs frames of 0.05 s for the given time.
  void Run(float seconds);

  GameManager& Manager() const { return *GameManager::instance; }
  Shope& Shop() const { return *shop; }
  // The shop's cell for an item; fails the test when there is none.
  ShopSelectable& Cell(UnlockId id) const;
  // The weapon shown in the hand of the player's model.
  std::vector<std::string> PlayerWeapons() const;
  std::string PlayerCharacter() const;
  static bool Shown(const Ref<Image>& image) { return image && image->gameObject().ActiveSelf(); }

  std::vector<UnlockId> characterIds = {UnlockId::REG_1, UnlockId::REG_2, UnlockId::REG_3,
                                        UnlockId::EP_1, UnlockId::EP_2};
  std::vector<UnlockId> weaponIds = {UnlockId::REG_1, UnlockId::REG_2, UnlockId::REG_3,
                                     UnlockId::EP_2};

  TempDir dir;
  LogCapture log;
  HeadlessDevice* device = nullptr;
  World world;
  Ref<Shope> shop;
  Ref<GameObject> player;

 private:
  void Build(World& w);
  GameObject& CharacterTemplate(World& w, Transform& holder, UnlockId id) const;
  static void ResetStaticState();
};

}  // namespace bonk::test
