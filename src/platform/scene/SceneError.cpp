/*
 * Joins file, place and problem into the one line that what() returns, and keeps the parts for
 * separate reading.
 */
#include "platform/scene/SceneError.h"

#include <utility>

namespace bonk {
namespace {

std::string Compose(const std::string& file, const std::string& where, const std::string& problem) {
  std::string line = file + ": ";
  if (!where.empty()) {
    line += where + ": ";
  }
  return line + problem;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// from.
SceneError::SceneError(std::string file, std::string where, std::string problem)
    : std::runtime_error(Compose(file, where, problem)),
      file_(std::move(file)),
      where_(std::move(where)),
      problem_(std::move(problem)) {}

}  // namespace bonk
