// A broken scene file: one line naming the file, where in it (object path, component, field)
// and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace bonk {

class SceneError : public std::runtime_error {
 public:
  // where may be empty (a problem with the file as a whole).
  SceneError(std::string file, std::string where, std::string problem);

  const std::string& File() const { return file_; }
  // "/Canvas/Home#HomeScreen.playButton", "template:enemy/Body.position", ...
  const std::string& Where() const { return where_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string file_;
  std::string where_;
  std::string problem_;
};

}  // namespace bonk
