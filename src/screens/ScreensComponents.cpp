/*
 * Fills two lookup tables: component types under the names scene files use, and methods that
 * scene-file buttons and sliders call through a component name and a method name. Registering the
 * components also fills the default action table, so one call sets up both, while the second
 * function can fill a separate table. The strings must match the text in the scene files, so
 * renaming a C++ class or method does not by itself call for changing its string.
 */
#include "screens/ScreensComponents.h"

#include "flow/GameManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiActions.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/Loading.h"
#include "screens/RateUS_Share.h"
#include "screens/Settings.h"
#include "screens/UiMananger.h"

namespace bonk {

void RegisterScreensComponents(ComponentRegistry& registry) {
  registry.Register<UiMananger>("UiMananger");
  registry.Register<Loading>("Loading");
  registry.Register<HomeScreen>("HomeScreen");
  registry.Register<LevelWin>("LevelWin");
  registry.Register<LevelLose>("LevelLose");
  registry.Register<RateUS_Share>("RateUS_Share");
  registry.Register<Settings>("Settings");
  RegisterScreensActions(UiActions::Default());
}

void RegisterScreensActions(UiActions& actions) {
  // The home screen's play control and the give-up control, which replays the level.
  actions.Register("GameManager", "StartGamePlay", &GameManager::StartGamePlay);
  actions.Register("GameManager", "LoadNextLevel", &GameManager::LoadNextLevel);
  actions.Register("UiMananger", "DeselectAllScreen", &UiMananger::DeselectAllScreen);

  actions.Register("LevelWin", "OnContinueButtonTap", &LevelWin::OnContinueButtonTap);
  actions.Register("LevelWin", "OnGetTheItemAfterAd", &LevelWin::OnGetTheItemAfterAd);
  actions.Register("LevelLose", "Revive", &LevelLose::Revive);

  // These two take the slider as their argument, so one pair of methods serves both the sound and
  // the music slider; the binding decides which one moves.
  actions.Register("Settings", "IncrementSlider", &Settings::IncrementSlider);
  actions.Register("Settings", "DecreaseSlider", &Settings::DecreaseSlider);
  // These take the new level as a float, the form in which the handlers show and store it.
  actions.Register("Settings", "OnSoundLevelChanged", &Settings::OnSoundLevelChanged);
  actions.Register("Settings", "OnMusicLevelChanged", &Settings::OnMusicLevelChanged);
  actions.Register("Settings", "VibrationOn", &Settings::VibrationOn);
  actions.Register("Settings", "VibrationOff", &Settings::VibrationOff);

  actions.Register("RateUS_Share", "FillImage", &RateUS_Share::FillImage);
  actions.Register("RateUS_Share", "User_RateUS_Click", &RateUS_Share::User_RateUS_Click);
  actions.Register("RateUS_Share", "User_MoreGame_Click", &RateUS_Share::User_MoreGame_Click);
  actions.Register("RateUS_Share", "User_Share_TextURL", &RateUS_Share::User_Share_TextURL);
}

}  // namespace bonk
