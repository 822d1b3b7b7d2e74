/*
 * Maps build indices to scene files and makes the world load scenes through that map. The
 * installed callback owns the list and the error handler, but holds the registry only by
 * reference.
 */
#include "platform/scene/SceneList.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

namespace bonk {

SceneList::SceneList(std::initializer_list<std::pair<const int, std::filesystem::path>> scenes)
    : scenes_(scenes) {}

void SceneList::Set(int buildIndex, std::filesystem::path file) {
  scenes_[buildIndex] = std::move(file);
}

const std::filesystem::path* SceneList::Find(int buildIndex) const {
  const auto found = scenes_.find(buildIndex);
  return found == scenes_.end() ? nullptr : &found->second;
}

void InstallSceneLoader(World& world, SceneList scenes, const ComponentRegistry& registry,
                        std::function<void(const SceneError&)> onError) {
  world.SetSceneLoader([scenes = std::move(scenes), &registry, onError = std::move(onError)](
                           World& target, int buildIndex) {
    const std::filesystem::path* file = scenes.Find(buildIndex);
    try {
      // An unknown index is thrown as a SceneError too, so it is logged and reaches onError just
      // as a broken file does.
      if (!file) {
        throw SceneError("scene " + std::to_string(buildIndex), "",
                         "no scene file has this build index");
      }
      LoadSceneFile(target, *file, registry);
    } catch (const SceneError& error) {
      // Only SceneError stops here; any other exception passes on to whoever called the loader.
      Log::Error("Loading scene {} failed: {}", buildIndex, error.what());
      if (onError) {
        onError(error);
      }
    }
  });
}

}  // namespace bonk
