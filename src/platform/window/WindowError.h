// Raised when the window or its drawing cannot be set up. The kind tells a missing display
// (run headless instead) from a machine without the GL the game needs.
#pragma once

#include <stdexcept>
#include <string>

namespace bonk {

class WindowError : public std::runtime_error {
 public:
  enum class Kind { NoDisplay, NoGl };

  WindowError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace bonk
