#include "platform/render/ModelCache.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/AssetPaths.h"
#include "platform/render/GltfModelReader.h"

namespace bonk {
namespace {

struct Entries {
  // Keyed by the file found, so two spellings of one file share an entry.
  std::map<std::string, std::shared_ptr<const Model>> byFile;
  // The same models by the path they were asked for, so that asking again needs no look at
  // the disk; only good while the asset folders are the ones they were found in.
  std::map<std::string, std::shared_ptr<const Model>, std::less<>> byAsked;
  std::vector<std::filesystem::path> roots;
};

Entries& TheEntries() {
  static Entries entries;
  return entries;
}

}  // namespace

std::shared_ptr<const Model> ModelCache::Get(const AssetPath& asset) {
  Entries& entries = TheEntries();
  if (entries.roots != AssetPaths::Roots()) {
    entries.byAsked.clear();
    entries.roots = AssetPaths::Roots();
  }
  if (const auto asked = entries.byAsked.find(asset.path); asked != entries.byAsked.end()) {
    return asked->second;
  }
  const std::filesystem::path file = AssetPaths::Resolve(asset);
  const std::string key = std::filesystem::weakly_canonical(file).string();
  std::shared_ptr<const Model>& model = entries.byFile[key];
  if (!model) {
    try {
      model = std::make_shared<const Model>(ReadGltfModel(file, asset));
    } catch (...) {
      entries.byFile.erase(key);
      throw;
    }
  }
  entries.byAsked.emplace(asset.path, model);
  return model;
}

std::size_t ModelCache::Size() {
  return TheEntries().byFile.size();
}

void ModelCache::Clear() {
  Entries& entries = TheEntries();
  entries.byFile.clear();
  entries.byAsked.clear();
}

}  // namespace bonk
