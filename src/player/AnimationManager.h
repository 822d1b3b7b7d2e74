// Wraps a character model's animation player and its four clips, and gives the swing logic
// the real playing time of the two hammer clips. Also holds the model's held-item stand.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bonk {

class Animation;
class PlayerController;
class ShopDisplay;

class AnimationManager : public Component {
 public:
  // The stand in the hand that shows the held weapon.
  Ref<ShopDisplay> display;
  // The player owning this model; empty on enemy models.
  Ref<PlayerController> controller;
  Ref<Animation> anim;
  // Clip names: the player keys its states by them.
  std::string walk;
  std::string smash;
  std::string liftHammer;
  std::string dance;
  // Playback speed of the two hammer clips.
  float speed = 2.0f;

  void OnFirstFrame() override;
  void Fields(FieldVisitor& visitor) override;

  void PlayWalk();
  // Both return the clip's real playing time in seconds at the hammer speed.
  float PlaySmash();
  float PlayLiftHammer();
  void StopAnimation();
  // No clip moves the model until RevivePlayer, including clips started in between.
  void PlayerDied();
  void RevivePlayer();
  void PlayDanceAnimatin();

 private:
  float PlayHammerClip(const std::string& clip);
};

}  // namespace bonk
