// A character model template as the game's scenes hold one: an animation player on the
// character clip file, the animation manager with the four clip names, and a hand whose
// display holds one object per weapon.
#pragma once

#include <vector>

#include "flow/GMCharacter.h"
#include "flow/UnlockId.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/AnimationManager.h"
#include "shop/ShopDisplay.h"

namespace bonk::test {

inline GameObject& BuildTestCharacter(World& world, Transform& holder, UnlockId id,
                                      const std::vector<UnlockId>& weaponIds) {
  GameObject& model = world.CreateObject("Char_" + ToString(id), &holder);
  Animation& animation = model.AddComponent<Animation>();
  animation.model = AssetPath{"character.gltf"};
  AnimationManager& manager = model.AddComponent<AnimationManager>();
  manager.anim = animation;
  manager.walk = "Walk";
  manager.smash = "Smash";
  manager.liftHammer = "Lift";
  manager.dance = "Dance";
  GameObject& hand = world.CreateObject("Hand", &model.transform());
  ShopDisplay& display = hand.AddComponent<ShopDisplay>();
  for (const UnlockId weapon : weaponIds) {
    GMCharacter entry;
    entry.id = weapon;
    entry.obj = world.CreateObject("Weapon_" + ToString(weapon), &hand.transform());
    display.data.push_back(entry);
  }
  manager.display = display;
  return model;
}

}  // namespace bonk::test
