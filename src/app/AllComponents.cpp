#include "app/AllComponents.h"

#include "app/demo/DemoComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderServiceComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "util/UtilComponents.h"

namespace bonk {

void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterAudioComponents(registry);
  RegisterInputComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderServiceComponents(registry);
  RegisterUtilComponents(registry);
  RegisterDemoComponents(registry);
}

}  // namespace bonk
