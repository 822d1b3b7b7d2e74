/*
 * Decides which screen is visible when a scene starts and gives other code one place to reach the
 * screens. On creation it publishes itself, hides every screen and then opens one, chosen by a
 * static flag that outlives the scene. While running, it turns the Escape key into a click on the
 * close button of the topmost open panel. It also passes the level's enemies on to the arrows of
 * the gameplay HUD.
 */
#include "screens/UiMananger.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <string_view>

#include "camera_hud/DirectionArrows.h"
#include "camera_hud/GamePlayScreen.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/Loading.h"
#include "screens/RateUS_Share.h"
#include "screens/Settings.h"
#include "shop/Shope.h"
#include "util/Extension.h"

namespace bonk {
namespace {

// An empty screen field is a broken scene; name it rather than fail somewhere later.
template <class T>
void SetShown(const UiMananger& registry, const Ref<T>& screen, std::string_view field,
              bool shown) {
  if (screen.GetHandle().IsNull()) {
    throw std::runtime_error(
        fmt::format("{}: UiMananger.{} names no screen", registry.gameObject().Path(), field));
  }
  if (shown) {
    Extension::Open(screen);
  } else {
    Extension::Close(screen);
  }
}

// The button under the panel that hides the panel itself: its close button.
Button* CloseButtonOf(GameObject& panel) {
  for (Button* button : panel.GetComponentsInChildren<Button>()) {
    for (const UiBinding& binding : button->onClick.bindings) {
      if (binding.method == "SetActive" && !binding.boolArgument &&
          binding.target.Get() == &panel) {
        return button;
      }
    }
  }
  return nullptr;
}

}  // namespace

void UiMananger::OnCreate() {
  instance = this;
  // Hiding comes first, so a screen left visible in the scene file does not stay up beside the
  // start screen.
  DeselectAllScreen();
  if (first) {
    SetShown(*this, loading, "loading", true);
    // Cleared only after the loading screen was opened; if a screen field is empty, the exception
    // leaves the flag true.
    first = false;
    return;
  }
  SetShown(*this, homeScreen, "homeScreen", true);
}

void UiMananger::OnFrame() {
  if (Input::GetKeyDown(Key::Escape)) {
    CloseOpenPanel();
  }
}

bool UiMananger::CloseOpenPanel() {
  // Topmost first, as they are drawn: the settings over the shop over the rate panel.
  const std::array<Component*, 3> panels = {settings.Get(), shope.Get(), rateUs.Get()};
  for (Component* panel : panels) {
    // A panel that is unset or hidden, itself or through a parent, counts as closed and the next
    // one down is tried.
    if (!panel || !panel->gameObject().ActiveInHierarchy()) {
      continue;
    }
    Button* close = CloseButtonOf(panel->gameObject());
    // The search ends at the topmost open panel even without a close button, so Escape does not
    // close a panel hidden beneath it.
    if (!close) {
      return false;
    }
    // Invoking the click, rather than hiding the panel directly, also runs whatever else is bound
    // to that button.
    close->Invoke();
    return true;
  }
  return false;
}

// An empty field throws at its own line, so the screens listed after it are then left as they
// were.
void UiMananger::DeselectAllScreen() {
  SetShown(*this, gamePlay, "gamePlay", false);
  SetShown(*this, levelComplete, "levelComplete", false);
  SetShown(*this, homeScreen, "homeScreen", false);
  SetShown(*this, levelLose, "levelLose", false);
  SetShown(*this, loading, "loading", false);
  SetShown(*this, rateUs, "rateUs", false);
  SetShown(*this, settings, "settings", false);
  SetShown(*this, shope, "shope", false);
}

void UiMananger::ShowDirectionArrows(const std::vector<Ref<AIController>>& ais) {
  const GamePlayScreen* hud = Hud();
  // A missing HUD and a HUD without arrows both end up as null here and share the warning below.
  DirectionArrows* arrows = hud ? hud->arrowsController.Get() : nullptr;
  // A scene without arrows still plays; say so instead of dropping the enemies silently.
  if (!arrows) {
    Log::Warning("{}: no direction arrows on the HUD to show the {} enemies on",
                 gameObject().Path(), ais.size());
    return;
  }
  arrows->ShowArrows(ais);
}

GamePlayScreen* UiMananger::Hud() const {
  return gamePlay.Get();
}

void UiMananger::Fields(FieldVisitor& visitor) {
  visitor.Field("loading", loading);
  visitor.Field("gamePlay", gamePlay);
  visitor.Field("levelComplete", levelComplete);
  visitor.Field("levelLose", levelLose);
  visitor.Field("homeScreen", homeScreen);
  visitor.Field("rateUs", rateUs);
  visitor.Field("shope", shope);
  visitor.Field("settings", settings);
}

void UiMananger::ResetStaticState() {
  first = true;
  instance = nullptr;
}

}  // namespace bonk
