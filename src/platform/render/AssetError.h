// An asset path that is unsafe or names no file in any assets folder.
#pragma once

#include <stdexcept>
#include <string>

namespace bonk {

class AssetError : public std::runtime_error {
 public:
  explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bonk
