// Scene files parsed by earlier loads, so that loading a scene again parses only the files
// whose text changed since. Shared by every load of the process.
#pragma once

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

 private:
  struct Entry {
    std::string text;
    std::shared_ptr<const Json> document;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace bonk
