#include "platform/render/ModelCache.h"

#include <map>
#include <string>

#include "platform/render/AssetPaths.h"
#include "platform/render/GltfModelReader.h"

namespace bonk {
namespace {

// Keyed by the file found, so two spellings of one file share an entry.
std::map<std::string, std::shared_ptr<const Model>>& Entries() {
  static std::map<std::string, std::shared_ptr<const Model>> entries;
  return entries;
}

}  // namespace

std::shared_ptr<const Model> ModelCache::Get(const AssetPath& asset) {
  const std::filesystem::path file = AssetPaths::Resolve(asset);
  const std::string key = std::filesystem::weakly_canonical(file).string();
  auto& entries = Entries();
  if (const auto found = entries.find(key); found != entries.end()) {
    return found->second;
  }
  auto model = std::make_shared<const Model>(ReadGltfModel(file, asset));
  entries.emplace(key, model);
  return model;
}

std::size_t ModelCache::Size() {
  return Entries().size();
}

void ModelCache::Clear() {
  Entries().clear();
}

}  // namespace bonk
