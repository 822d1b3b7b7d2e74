/*
 * Runs one load from source to committed batch: the root is parsed first, then SceneBuilder fills
 * the world, and Commit comes last. A root that cannot be read or parsed therefore fails before a
 * batch is opened.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneSources.h"

namespace bonk {
namespace {

void Load(World& world, SceneSources& sources, const SceneSource& root,
          const ComponentRegistry& registry) {
  // Dropped without Commit when the build throws: its objects go, hook-free.
  World::Batch batch(world);
  SceneBuilder builder(world, registry, sources);
  builder.Build(root);
  batch.Commit();
}

}  // namespace

void LoadSceneFile(World& world, const std::filesystem::path& file,
                   const ComponentRegistry& registry) {
  // Keeps the sources and documents the builder reads alive until Load returns.
  SceneSources sources;
  Load(world, sources, sources.Root(file), registry);
}

void LoadSceneText(World& world, std::string_view text, const std::filesystem::path& name,
                   const ComponentRegistry& registry) {
  SceneSources sources;
  Load(world, sources, sources.RootText(text, name), registry);
}

}  // namespace bonk
