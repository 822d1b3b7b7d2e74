// The folders that asset paths resolve against, searched in the order they were added: the
// generated models live in the build tree, hand-written assets in the source tree.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/FieldVisitor.h"

namespace bonk {

class AssetPaths {
 public:
  // Adding a folder twice keeps its first place.
  static void AddRoot(const std::filesystem::path& folder);
  static void ClearRoots();
  static const std::vector<std::filesystem::path>& Roots();

  // The file in the first folder that has it; nothing when none has it. Throws AssetError
  // for an empty, absolute or folder-escaping ("..") path.
  static std::optional<std::filesystem::path> Find(const AssetPath& asset);
  // As Find, but a missing file is an AssetError naming the path and the folders searched.
  static std::filesystem::path Resolve(const AssetPath& asset);
};

}  // namespace bonk
