// Scene files parsed by earlier loads, so that loading a scene again parses only the files
// whose text changed since. Shared by every load of the process.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/scene/JsonValues.h"

namespace bonk {

class SceneFileCache {
 public:
  static SceneFileCache& Shared();

  // Files go by their identity: the normalised path that two spellings of one file share.
  // The document parsed from exactly this text of the file, or null.
  std::shared_ptr<const Json> Find(std::string_view identity, std::string_view text) const;
  // Keeps the file's latest document in place of the one before.
  void Keep(std::string_view identity, std::string_view text, std::shared_ptr<const Json> document);

  // Where an include entry leads from the file that holds it: the path to open and the name
  // messages use. Pure path arithmetic, so it is kept per spelling and never goes stale; the
  // file itself is still read on every load.
  struct IncludeTarget {
    std::filesystem::path path;
    std::string display;
    // Includes are written relative to their file; an absolute one is refused.
    bool absolute = false;
  };
  IncludeTarget Target(const std::filesystem::path& fromPath, std::string_view fromDisplay,
                       const std::string& include);

 private:
  struct Entry {
    std::string text;
    std::shared_ptr<const Json> document;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  // A game has a few hundred include entries; past that many spellings (a fuzzer, a tool
  // loading many folders) the rest are worked out each time rather than kept.
  static constexpr std::size_t kMaxTargets = 4096;
  std::map<std::string, IncludeTarget, std::less<>> targets_;
};

}  // namespace bonk
