// A gameplay HUD with just the parts it fills in (level numbers, the bar, the enemies left,
// the next level's highlight), for game fixtures that register screens without loading the shipped scene.
#pragma once

#include <string_view>

#include "camera_hud/GamePlayScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bonk::test {

inline GamePlayScreen& AddTestHud(World& world, GameObject& screen) {
  const auto label = [&](std::string_view name) -> Label& {
    return world.CreateObject(std::string(name), &screen.transform()).AddComponent<Label>();
  };
  GamePlayScreen& hud = screen.AddComponent<GamePlayScreen>();
  hud.cLevel = label("CurrentLevel");
  hud.nLevel = label("NextLevel");
  hud.remainingAI = label("Remaining");
  hud.fillImage = world.CreateObject("Fill", &screen.transform()).AddComponent<Image>();
  hud.nLvlHighlight =
      world.CreateObject("NextLevelHighlight", &screen.transform()).AddComponent<Image>();
  return hud;
}

}  // namespace bonk::test
