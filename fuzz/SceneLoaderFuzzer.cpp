// Scene text of any shape into a fresh world with the engine's components. A broken file must
// be refused with a SceneError that leaves the world empty; any other exception, a crash, a
// leak or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "FuzzCheck.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::fuzz {
namespace {

struct SceneFuzzSetup {
  ComponentRegistry registry;
  // Not a real file: it places the text beside the include files in fuzz/scenes.
  std::filesystem::path name = std::filesystem::path(BONK_FUZZ_SCENES_DIR) / "fuzzed.json";

  SceneFuzzSetup() {
    // Hooks that fail on fuzzed fields log an error each; thousands a second drown the output.
    Log::SetConsoleEnabled(false);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAnimComponents(registry);
    RegisterAudioComponents(registry);
    RegisterInputComponents(registry);
  }
};

void LoadOnce(std::string_view text) {
  static const SceneFuzzSetup setup;
  World world;
  try {
    LoadSceneText(world, text, setup.name, setup.registry);
  } catch (const SceneError& error) {
    Expect(!std::string(error.what()).empty(), "a SceneError says what is wrong");
    Expect(world.Objects().empty(), "a refused scene leaves nothing in the world", error.what());
  } catch (const std::exception& error) {
    Fail(std::string("the loader let a ") + typeid(error).name() + " escape", error.what());
  }
}

}  // namespace
}  // namespace bonk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bonk::fuzz::LoadOnce(bonk::fuzz::AsText(data, size));
  return 0;
}
