// Loading scene files (JSON; see docs/scene-format.md) into a world. The whole file is built
// inside a World::Batch: hooks run only once every object exists and every reference is set,
// in file order, depth first. A broken file throws SceneError and leaves nothing behind.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"

namespace bonk {

void LoadSceneFile(World& world, const std::filesystem::path& file,
                   const ComponentRegistry& registry);
// The same for text held in memory; name stands for the file in messages and includes are
// relative to its folder.
void LoadSceneText(World& world, std::string_view text, const std::filesystem::path& name,
                   const ComponentRegistry& registry);

}  // namespace bonk
