// A model file that cannot be found or read. The message names the file and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace bonk {

class ModelError : public std::runtime_error {
 public:
  explicit ModelError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bonk
