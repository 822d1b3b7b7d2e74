#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/ClipPoses.h"
#include "platform/core/World.h"

namespace bonk {

void AnimationSystem::Add(Animation& animation) {
  const Ref<Animation> ref(animation);
  if (std::find(players_.begin(), players_.end(), ref) == players_.end()) {
    players_.push_back(ref);
  }
}

std::shared_ptr<ClipPoses> AnimationSystem::PosesOf(const std::shared_ptr<const Model>& file,
                                                    const AnimationClip& clip) {
  std::shared_ptr<ClipPoses>& poses = poses_[&clip];
  if (!poses) {
    poses = std::make_shared<ClipPoses>(file, clip);
  }
  return poses;
}

void AnimationSystem::Animate(float dt) {
  std::erase_if(players_, [](const Ref<Animation>& player) { return !player; });
  // A copy, kept between frames: a hook run meanwhile may add players.
  frame_ = players_;
  for (const Ref<Animation>& player : frame_) {
    if (Animation* animation = player.Get(); animation && animation->IsActiveAndEnabled()) {
      world_.CallHook(*animation, "Animate", [&] { animation->Advance(dt); });
    }
  }
}

}  // namespace bonk
