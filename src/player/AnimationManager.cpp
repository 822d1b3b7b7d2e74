/*
 * Plays a model's clips by name through one Animation component. The hammer clips share
 * PlayHammerClip, which restarts the clip and returns how long it will take.
 */
#include "player/AnimationManager.h"

#include "platform/anim/Animation.h"
#include "platform/core/FieldVisitor.h"
#include "player/PlayerController.h"
#include "shop/ShopDisplay.h"

namespace bonk {

// The states take their speed here once, so the field must have its final value before the first
// frame.
void AnimationManager::OnFirstFrame() {
  anim->State(smash).speed = speed;
  anim->State(liftHammer).speed = speed;
}

void AnimationManager::Fields(FieldVisitor& visitor) {
  visitor.Field("display", display);
  visitor.Field("anim", anim);
  visitor.Field("walk", walk);
  visitor.Field("smash", smash);
  visitor.Field("liftHammer", liftHammer);
  visitor.Field("dance", dance);
  visitor.Field("speed", speed);
}

void AnimationManager::PlayWalk() {
  anim->Play(walk);
}

float AnimationManager::PlaySmash() {
  return PlayHammerClip(smash);
}

float AnimationManager::PlayLiftHammer() {
  return PlayHammerClip(liftHammer);
}

void AnimationManager::StopAnimation() {
  anim->Stop();
}

void AnimationManager::PlayerDied() {
  anim->SetEnabled(false);
}

void AnimationManager::RevivePlayer() {
  anim->SetEnabled(true);
}

void AnimationManager::PlayDanceAnimatin() {
  anim->Stop();
  anim->Play(dance);
}

float AnimationManager::PlayHammerClip(const std::string& clip) {
  anim->Stop();
  anim->Play(clip);
  // A clip 1.0 second long at speed 2 takes 0.5 seconds. The speed must not be zero.
  return anim->State(clip).length / speed;
}

}  // namespace bonk
