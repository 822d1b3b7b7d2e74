// The built program run to its end as a child process, with what it printed and its exit code,
// the way a script or a player's shell sees it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bonk::test {

struct ProgramResult {
  int exitCode = -1;  // -1 when a signal ended it
  std::string out;
  std::string err;
};

// Runs the program with these arguments; extraEnvironment holds NAME=value entries added to
// (or replacing) the test's own environment.
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {});

std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace bonk::test
