// Moves the enabled audio sources' playing time on with the frames.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

namespace bonk {

class AudioSource;
class World;

class AudioSystem final : public WorldSystem {
 public:
  explicit AudioSystem(World& /*world*/) {}

  void Add(AudioSource& source);
  void Remove(const AudioSource& source);

  void Animate(float dt) override;

 private:
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace bonk
