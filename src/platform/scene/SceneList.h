// The scenes of the build by index, and the loader that World::LoadScene(index) uses.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"

namespace bonk {

class SceneList {
 public:
  SceneList() = default;
  SceneList(std::initializer_list<std::pair<const int, std::filesystem::path>> scenes);

  void Set(int buildIndex, std::filesystem::path file);
  // Null when no scene has the index.
  const std::filesystem::path* Find(int buildIndex) const;

 private:
  std::map<int, std::filesystem::path> scenes_;
};

// Makes World::LoadScene(index) load the index's file at the end of the frame, after the old
// scene is gone. A failed load is logged (the SceneError's line) and passed to onError, and
// the world stays empty. The registry must outlive the world.
void InstallSceneLoader(World& world, SceneList scenes, const ComponentRegistry& registry,
                        std::function<void(const SceneError&)> onError = {});

}  // namespace bonk
