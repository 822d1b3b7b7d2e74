#include "platform/scene/SceneFileCache.h"

namespace bonk {

SceneFileCache& SceneFileCache::Shared() {
  static SceneFileCache cache;
  return cache;
}

std::shared_ptr<const Json> SceneFileCache::Find(std::string_view identity,
                                                 std::string_view text) const {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(identity);
  if (found == entries_.end() || found->second.text != text) {
    return nullptr;
  }
  return found->second.document;
}

void SceneFileCache::Keep(std::string_view identity, std::string_view text,
                          std::shared_ptr<const Json> document) {
  const std::lock_guard lock(mutex_);
  Entry entry{std::string(text), std::move(document)};
  if (const auto found = entries_.find(identity); found != entries_.end()) {
    found->second = std::move(entry);
  } else {
    entries_.emplace(std::string(identity), std::move(entry));
  }
}

}  // namespace bonk
