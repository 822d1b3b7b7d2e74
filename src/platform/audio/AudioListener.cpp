/*
 * Clamps the global volume, stores it and passes it to the current backend at once.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace bonk {

void AudioListener::SetVolume(float volume) {
  // std::clamp would let NaN through, since both its comparisons come out false.
  if (std::isnan(volume)) {
    Log::Warning("AudioListener: volume is not a number; keeping {}", volume_);
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend::Current().SetListenerVolume(volume_);
}

void AudioListener::Reset() {
  SetVolume(1.0f);
}

}  // namespace bonk
