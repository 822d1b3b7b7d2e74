// Samples every animation player of the world once a frame, after the frame hooks.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

namespace bonk {

class Animation;
class World;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  void Add(Animation& animation);

  void Animate(float dt) override;
  void SceneUnloading() override {
    players_.clear();
    frame_.clear();
  }

 private:
  World& world_;
  std::vector<Ref<Animation>> players_;
  std::vector<Ref<Animation>> frame_;
};

}  // namespace bonk
