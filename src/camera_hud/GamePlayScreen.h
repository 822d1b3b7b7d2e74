// The screen shown while a level is played: the current and the next level number beside a
// bar that fills as enemies die, the number of enemies left, and a hand hint that goes at
// the first touch. It also holds the off-screen arrows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace bonk {

class DirectionArrows;
class Image;
class Label;

class GamePlayScreen : public Component {
 public:
  Ref<DirectionArrows> arrowsController;
  // May be left out.
  Ref<GameObject> handSign;
  Ref<Label> remainingAI;
  Ref<Image> fillImage;
  Ref<Image> nLvlHighlight;
  Ref<Label> cLevel;
  Ref<Label> nLevel;
  // The level's enemy count at its start.
  float totalPlayer = 0.0f;

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void Fields(FieldVisitor& visitor) override;

  // Hears the spawner's count of enemies left while the screen is shown.
  void OnAIGetKilled(int remaining);
};

}  // namespace bonk
