// A new, empty folder under the system's temporary folder, removed with all it holds when this
// goes away. A replay keeps its saved game there, so it never touches the player's.
#pragma once

#include <filesystem>

namespace bonk {

class ScratchFolder {
 public:
  // Throws std::filesystem::filesystem_error when no folder can be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bonk
