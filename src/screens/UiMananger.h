// The registry of the game's eight screens, reachable from anywhere through instance. It also
// picks the screen a freshly loaded scene starts with: loading once per run, home after that.
// On the desktop, Escape works the close button of the open panel (settings, shop, rate).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class AIController;
class GamePlayScreen;
class HomeScreen;
class LevelLose;
class LevelWin;
class Loading;
class RateUS_Share;
class Settings;
class Shope;

class UiMananger : public Component {
 public:
  // True until the first scene of the run has chosen its start screen; survives reloads.
  static inline bool first = true;
  // Empty before the first scene's registry is created and once its scene is gone.
  static inline Ref<UiMananger> instance;

  Ref<Loading> loading;
  // The gameplay HUD; it holds the arrows.
  Ref<GamePlayScreen> gamePlay;
  Ref<LevelWin> levelComplete;
  Ref<LevelLose> levelLose;
  Ref<HomeScreen> homeScreen;
  Ref<RateUS_Share> rateUs;
  Ref<Shope> shope;
  Ref<Settings> settings;

  void OnCreate() override;
  void OnFrame() override;
  void Fields(FieldVisitor& visitor) override;

  // Hides all eight screens; for controls bound in the scene.
  void DeselectAllScreen();
  // Hands the level's enemies to the HUD's arrows.
  void ShowDirectionArrows(const std::vector<Ref<AIController>>& ais);
  // The gameplay HUD; null when the registry names none.
  GamePlayScreen* Hud() const;
  // Runs the close button of the topmost open panel, as a tap on it would; false when no
  // panel is open or the open one has no close button.
  bool CloseOpenPanel();

  // Back to start-of-run values, for tests that simulate a fresh app start.
  static void ResetStaticState();
};

}  // namespace bonk
