// Raised when a search for an item finds nothing to choose.
#pragma once

#include <stdexcept>
#include <string>

namespace bonk {

class NothingFound : public std::runtime_error {
 public:
  NothingFound() : std::runtime_error("NothingFound") {}
  explicit NothingFound(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bonk
