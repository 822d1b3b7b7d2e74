/*
 * Turns an asset path into a file on disk by checking its text, then trying it under each root in
 * turn. The root list is shared by the whole process, so a root must be added before the lookups
 * that need it. Resolve relies on Find and turns a miss into an error.
 */
#include "platform/render/AssetPaths.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/render/AssetError.h"

namespace bonk {
namespace {

std::vector<std::filesystem::path>& RootList() {
  static std::vector<std::filesystem::path> roots;
  return roots;
}

// The path inside the assets folder, checked so that a scene file cannot reach outside it.
std::filesystem::path RelativePath(const AssetPath& asset) {
  constexpr std::string_view kPrefix = "asset:";
  std::string_view text = asset.path;
  // The prefix is optional: "asset:a/b" and "a/b" both give a/b, while "asset:" alone becomes
  // empty and throws below.
  if (text.starts_with(kPrefix)) {
    text.remove_prefix(kPrefix.size());
  }
  if (text.empty()) {
    throw AssetError("empty asset path");
  }
  const std::filesystem::path relative(text);
  // On Windows "C:a" and "/a" are not absolute, yet joining them to a root could discard part of
  // it.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    throw AssetError("asset path \"" + asset.path + "\" must be relative to the assets folder");
  }
  // Compares whole parts, so "a..b" passes, but "a/../b" is refused although it would stay inside.
  for (const std::filesystem::path& part : relative) {
    if (part == "..") {
      throw AssetError("asset path \"" + asset.path + "\" leaves the assets folder");
    }
  }
  return relative;
}

}  // namespace

void AssetPaths::AddRoot(const std::filesystem::path& folder) {
  auto& roots = RootList();
  if (std::find(roots.begin(), roots.end(), folder) == roots.end()) {
    roots.push_back(folder);
  }
}

void AssetPaths::ClearRoots() {
  RootList().clear();
}

const std::vector<std::filesystem::path>& AssetPaths::Roots() {
  return RootList();
}

std::optional<std::filesystem::path> AssetPaths::Find(const AssetPath& asset) {
  const std::filesystem::path relative = RelativePath(asset);
  for (const std::filesystem::path& root : RootList()) {
    std::error_code error;
    std::filesystem::path candidate = root / relative;
    // With the error code, a folder that cannot be read counts as a miss and the search goes on.
    if (std::filesystem::is_regular_file(candidate, error)) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::filesystem::path AssetPaths::Resolve(const AssetPath& asset) {
  if (auto found = Find(asset)) {
    return *found;
  }
  std::string searched;
  for (const std::filesystem::path& root : RootList()) {
    if (!searched.empty()) {
      searched += ", ";
    }
    searched += root.string();
  }
  if (searched.empty()) {
    searched = "no assets folder set";
  }
  throw AssetError("asset \"" + asset.path + "\" not found (searched: " + searched + ")");
}

}  // namespace bonk
