// The files of one scene load: the root file and every file it includes, each parsed once,
// with the chain of includes that reached it for messages and for finding include cycles.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/JsonValues.h"
#include "platform/scene/SceneFileCache.h"

namespace bonk {

// One file as an include chain reached it.
struct SceneSource {
  std::string display;             // the name messages use: "scenes/screens/home.json"
  std::filesystem::path path;      // includes are relative to its folder
  std::filesystem::path identity;  // the same file reached by two spellings compares equal
  const SceneSource* includedFrom = nullptr;
  const Json* document = nullptr;

  // "screens/home.json (included from scenes/game.json)"
  std::string Describe() const;
};

class SceneSources {
 public:
  // Files whose text the cache has seen are not parsed again.
  explicit SceneSources(SceneFileCache& cache = SceneFileCache::Shared());

  // Each throws SceneError: an unreadable file, bad JSON, a key given twice in one object.
  const SceneSource& Root(const std::filesystem::path& file);
  // For text that is not read from a file; includes are relative to name's folder.
  const SceneSource& RootText(std::string_view text, const std::filesystem::path& name);
  // value is the include entry's "include" string; where names the entry for messages.
  // Also throws on a missing file and an include cycle, naming the chain.
  const SceneSource& Include(const SceneSource& from, const Json& value, const std::string& where);

 private:
  // source names the file in messages, spelt out only for one.
  const Json& Parse(std::string_view text, const SceneSource& source,
                    const std::filesystem::path& identity);
  // The file a path names, made canonical once per path in this load: a file included from
  // many places is asked for by the same path each time.
  const std::filesystem::path& IdentityOf(const std::filesystem::path& path);

  SceneFileCache& cache_;
  std::deque<SceneSource> sources_;
  // The files of this load, each read once however often it is included.
  // Keyed by identity as text: normalised paths compare faster so than as paths.
  std::map<std::string, std::shared_ptr<const Json>, std::less<>> documents_;
  std::map<std::string, std::filesystem::path, std::less<>> identities_;
};

}  // namespace bonk
