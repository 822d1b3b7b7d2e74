// Registers the audio module's components with the scene files' registry.
#pragma once

namespace bonk {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace bonk
