/*
 * Shows a level's progress. The first frame fills in the level numbers and keeps the spawner's
 * enemy count as the bar's full amount; later count reports rewrite the number left and the fill.
 * The screen listens to those reports only between OnEnable and OnDisable. Labels and the bar go
 * through Needed, so an unset one raises an error that gives the object's path and the field.
 */
#include "camera_hud/GamePlayScreen.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

#include "camera_hud/DirectionArrows.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "util/Extension.h"

namespace bonk {
namespace {

template <class T>
T& Needed(const Ref<T>& ref, const GamePlayScreen& screen, std::string_view field) {
  T* target = ref.Get();
  if (!target) {
    throw std::runtime_error(
        fmt::format("{}: GamePlayScreen.{} names nothing", screen.gameObject().Path(), field));
  }
  return *target;
}

}  // namespace

void GamePlayScreen::OnFirstFrame() {
  if (!GameManager::instance) {
    throw std::runtime_error(gameObject().Path() + ": no game manager in this scene");
  }
  const GameManager& manager = *GameManager::instance;
  const int level = manager.GetLevel();
  // On level 4 the two labels read 4 and 5.
  Needed(cLevel, *this, "cLevel").Format("{0}", level);
  Needed(nLevel, *this, "nLevel").Format("{0}", level + 1);
  Needed(fillImage, *this, "fillImage").SetFillAmount(0.0f);
  const AISpawner* spawner = manager.aiSpawner.Get();
  if (!spawner) {
    throw std::runtime_error(gameObject().Path() + ": the game manager has no spawner");
  }
  // Kept as the divisor for the bar, because later reports carry only the enemies left, not the
  // starting count.
  totalPlayer = static_cast<float>(spawner->TotalAICount());
  // fmt prints a whole float without a decimal point: 8 enemies read "8".
  Needed(remainingAI, *this, "remainingAI").Format("{0}", totalPlayer);
}

void GamePlayScreen::OnEnable() {
  AISpawner::OnAiGetKilled.Add(this, &GamePlayScreen::OnAIGetKilled);
}

void GamePlayScreen::OnDisable() {
  AISpawner::OnAiGetKilled.Remove(this, &GamePlayScreen::OnAIGetKilled);
}

void GamePlayScreen::OnFrame() {
  if (Input::GetPointer()) {
    Extension::Close(handSign);
  }
}

void GamePlayScreen::OnAIGetKilled(int remaining) {
  Needed(remainingAI, *this, "remainingAI").Format("{0}", remaining);
  // With 8 enemies at the start and 6 left, the fill is 1 - 6/8 = 0.25; it is full at 0 left.
  Needed(fillImage, *this, "fillImage")
      .SetFillAmount(1.0f - static_cast<float>(remaining) / totalPlayer);
  if (remaining <= 0) {
    Extension::Open(nLvlHighlight);
  }
}

void GamePlayScreen::Fields(FieldVisitor& visitor) {
  visitor.Field("arrowsController", arrowsController);
  visitor.Field("handSign", handSign);
  visitor.Field("remainingAI", remainingAI);
  visitor.Field("fillImage", fillImage);
  visitor.Field("nLvlHighlight", nLvlHighlight);
  visitor.Field("cLevel", cLevel);
  visitor.Field("nLevel", nLevel);
  visitor.Field("totalPlayer", totalPlayer);
}

}  // namespace bonk
