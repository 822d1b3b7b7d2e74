// Raised when the GPU side cannot be set up: a shader that does not compile, a framebuffer
// the driver refuses. The message names what failed.
#pragma once

#include <stdexcept>
#include <string>

namespace bonk {

class GlError : public std::runtime_error {
 public:
  explicit GlError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace bonk
