#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"

namespace bonk {

void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.emplace_back(source);
  }
}

void AudioSystem::Remove(const AudioSource& source) {
  std::erase_if(sources_,
                [&](const Ref<AudioSource>& ref) { return !ref || ref.Get() == &source; });
}

void AudioSystem::Animate(float dt) {
  std::erase_if(sources_, [](const Ref<AudioSource>& ref) { return !ref; });
  // Advancing never adds or removes sources, so the list is stable here.
  for (const Ref<AudioSource>& ref : sources_) {
    ref->Advance(dt);
  }
}

}  // namespace bonk
