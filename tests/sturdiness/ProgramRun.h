// The built program started as a child process with the bot playing on a data folder, the way
// a player's device runs it, so it can be killed at any moment.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace bonk::test {

class ProgramRun {
 public:
  // Starts the bot on the shipped scene for `levels` levels; stdout goes to `output`.
  ProgramRun(const std::filesystem::path& dataDir, int levels, int seed,
             const std::filesystem::path& output);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Kills the program with SIGKILL after `delay`, unless it has already ended.
  // Returns true when the kill landed while it was still running.
  bool KillAfter(std::chrono::milliseconds delay);
  // Waits for the end; the exit code, or -1 when a signal ended it.
  int Wait();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int exitCode_ = -1;
};

std::string ReadFile(const std::filesystem::path& file);

}  // namespace bonk::test
