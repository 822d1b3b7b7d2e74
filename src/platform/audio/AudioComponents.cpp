/*
 * Ties the name "AudioSource" to its component type in the registry given.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace bonk
