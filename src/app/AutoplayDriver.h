// A bot that plays the game the way a person would: it only taps and drags the pointer, and
// only reads the game to decide where. On the home screen it taps play; in play it holds the
// finger down and drags the joystick towards the nearest living enemy, lifts the finger to
// swing once that enemy is in the hammer's reach, and presses again; on the win screen it
// taps continue; on the lose screen it taps revive the first time and gives up after that.
// Each scene reload ends a level attempt, which it records.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

namespace bonk {

class AIController;
class Button;
class GameManager;
class PlayerController;

struct AutoplayLevelResult {
  // The level number the game showed for this attempt.
  int level = 0;
  bool won = false;
  // Simulated seconds from the attempt's scene load to the next one.
  double seconds = 0.0;
  // The coin total once the attempt was over.
  int coins = 0;
};

class AutoplayDriver final : public InputSource {
 public:
  void Poll(long frame, std::vector<InputEvent>& events) override;

  const std::vector<AutoplayLevelResult>& Finished() const { return finished_; }
  // Taps on the play control so far; zero after a while means it could not be found or hit.
  int PlayTaps() const { return playTaps_; }
  int Swings() const { return swings_; }

 private:
  enum class Outcome { None, Won, GaveUp };

  void TrackAttempt(double now);
  void Decide(double now, std::vector<InputEvent>& events);
  void Play(PlayerController& player, std::vector<InputEvent>& events);
  bool TapButton(const Button* button, double now, std::vector<InputEvent>& events);
  void Release(std::vector<InputEvent>& events);
  glm::vec2 PressPoint() const;

  std::vector<AutoplayLevelResult> finished_;
  Ref<GameManager> manager_;
  int attemptLevel_ = 0;
  double attemptStart_ = 0.0;
  Outcome outcome_ = Outcome::None;
  bool revived_ = false;

  // A tap's finger comes up in the frame after it went down.
  std::optional<glm::vec2> tapUp_;
  // Screens take a moment to act on a tap: no second tap before this time.
  double nextTapTime_ = 0.0;

  bool holding_ = false;
  glm::vec2 dragOrigin_{0.0f};
  // After a swing the finger stays up until the player may walk again.
  bool swinging_ = false;

  int playTaps_ = 0;
  int swings_ = 0;
};

}  // namespace bonk
