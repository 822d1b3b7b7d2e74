// Samples every animation player of the world once a frame, after the frame hooks, and keeps
// the sampled poses of each clip for all its players. Clips of different files that move the
// same nodes through the same keys share their poses: every character model carries the same
// clips.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

namespace bonk {

class Animation;
class ClipPoses;
class World;
struct AnimationClip;
struct Model;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  void Add(Animation& animation);

  // The one set of kept poses of a clip of the file, for every player of it or of a clip with
  // the very same keys in this world.
  std::shared_ptr<ClipPoses> PosesOf(const std::shared_ptr<const Model>& file,
                                     const AnimationClip& clip);

  void Animate(float dt) override;
  // Players keep the poses they hold; players of the next scene start a new set.
  void SceneUnloading() override {
    players_.clear();
    poses_.clear();
    shared_.clear();
  }

 private:
  struct Entry {
    std::shared_ptr<const Model> file;
    std::shared_ptr<ClipPoses> poses;
  };

  // A set kept already for a clip with the same keys as this one, or a new one.
  std::shared_ptr<ClipPoses> SharedPoses(const std::shared_ptr<const Model>& file,
                                         const AnimationClip& clip);

  World& world_;
  std::vector<Ref<Animation>> players_;
  // Each entry keeps its file alive, so no other clip can take the key's address meanwhile.
  std::unordered_map<const AnimationClip*, Entry> poses_;
  // Every distinct set, each once.
  std::vector<std::shared_ptr<ClipPoses>> shared_;
};

}  // namespace bonk
