/*
 * Keeps parsed documents and worked-out include targets for the whole process, both maps behind
 * one mutex. A document is handed out only while the given text equals the text it was parsed
 * from; otherwise the caller gets null, parses, and stores the result with Keep. Documents are
 * shared and const, so one already handed out survives its replacement.
 */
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

SceneFileCache::IncludeTarget SceneFileCache::Target(const std::filesystem::path& fromPath,
                                                     std::string_view fromDisplay,
                                                     const std::string& include) {
  // Each part with its length, so that no spelling of one can pass for another.
  std::string key;
  // The parts "a", "bc", "d" give "1:a2:bc1:d", while "ab", "c", "d" give "2:ab1:c1:d".
  for (const std::string_view part :
       {std::string_view(fromPath.native()), fromDisplay, std::string_view(include)}) {
    key += std::to_string(part.size());
    key += ':';
    key += part;
  }
  {
    const std::lock_guard lock(mutex_);
    if (const auto found = targets_.find(key); found != targets_.end()) {
      return found->second;
    }
  }
  const std::filesystem::path relative(include);
  // From "scenes/ui/home.json", the include "../parts/a.json" is displayed as
  // "scenes/parts/a.json"; the path to open keeps its "..".
  IncludeTarget target{fromPath.parent_path() / relative,
                       (std::filesystem::path(fromDisplay).parent_path() / relative)
                           .lexically_normal()
                           .generic_string(),
                       relative.is_absolute()};
  // The lock was free while the paths were joined, so another thread may have stored this key;
  // emplace then leaves that equal entry alone.
  const std::lock_guard lock(mutex_);
  if (targets_.size() < kMaxTargets) {
    targets_.emplace(std::move(key), target);
  }
  return target;
}

}  // namespace bonk
