// Why a replay file cannot be used: it cannot be read, it is damaged or cut short, or another
// build of the game recorded it. The message names the file, and the line where there is one.
#pragma once

#include <stdexcept>
#include <string>

namespace bonk {

class ReplayError : public std::runtime_error {
 public:
  enum class Kind { Unreadable, Damaged, OtherVersion };

  ReplayError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace bonk
