#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/anim/Animation.h"
#include "platform/anim/ClipPoses.h"
#include "platform/core/World.h"

namespace bonk {
namespace {

// Bit for bit, so that keys that merely compare equal (0 and -0) do not pass for each other.
template <class T>
bool SameItems(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameChannel(const AnimationChannel& a, const AnimationChannel& b) {
  return a.node == b.node && a.target == b.target && a.interpolation == b.interpolation &&
         SameItems(a.times, b.times) && SameItems(a.values, b.values);
}

// Poses at every time are the same, whatever the clips' names, lengths or loops.
bool SameMotion(const AnimationClip& a, const AnimationClip& b) {
  return std::equal(a.channels.begin(), a.channels.end(), b.channels.begin(), b.channels.end(),
                    SameChannel);
}

}  // namespace

void AnimationSystem::Add(Animation& animation) {
  const Ref<Animation> ref(animation);
  if (std::find(players_.begin(), players_.end(), ref) == players_.end()) {
    players_.push_back(ref);
  }
}

std::shared_ptr<ClipPoses> AnimationSystem::PosesOf(const std::shared_ptr<const Model>& file,
                                                    const AnimationClip& clip) {
  Entry& entry = poses_[&clip];
  if (!entry.poses) {
    entry.file = file;
    entry.poses = SharedPoses(file, clip);
  }
  return entry.poses;
}

std::shared_ptr<ClipPoses> AnimationSystem::SharedPoses(const std::shared_ptr<const Model>& file,
                                                        const AnimationClip& clip) {
  // Asked once per clip of each file, so a plain search does.
  for (const std::shared_ptr<ClipPoses>& poses : shared_) {
    if (SameMotion(poses->Clip(), clip)) {
      return poses;
    }
  }
  shared_.push_back(std::make_shared<ClipPoses>(file, clip));
  return shared_.back();
}

void AnimationSystem::Animate(float dt) {
  // Players added meanwhile wait for the next frame; ones gone are dropped after the pass.
  const std::size_t count = players_.size();
  bool anyGone = false;
  for (std::size_t i = 0; i < count && i < players_.size(); ++i) {
    Animation* animation = players_[i].Get();
    if (!animation) {
      anyGone = true;
    } else if (animation->IsActiveAndEnabled()) {
      world_.CallHook(*animation, "Animate", [&] { animation->Advance(dt); });
    }
  }
  if (anyGone) {
    std::erase_if(players_, [](const Ref<Animation>& player) { return !player; });
  }
}

}  // namespace bonk
