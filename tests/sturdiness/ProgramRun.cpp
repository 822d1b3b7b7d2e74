/*
 * Starts the built program with posix_spawn, its stdout redirected to a file, and tracks the end
 * of that one child. KillAfter and Wait both collect the exit status with waitpid, which can
 * succeed once per child, so they share reaped_ and exitCode_ and later calls answer from those.
 * The destructor kills and collects a child that is still outstanding, which leaves no process
 * behind.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace bonk::test {

ProgramRun::ProgramRun(const std::filesystem::path& dataDir, int levels, int seed,
                       const std::filesystem::path& output) {
  std::vector<std::string> args = {BONK_PROGRAM,
                                   "--headless",
                                   "--autoplay",
                                   "--levels",
                                   std::to_string(levels),
                                   "--scene",
                                   std::string(BONK_SOURCE_DIR) + "/assets/scenes/game.json",
                                   "--seed",
                                   std::to_string(seed),
                                   "--data-dir",
                                   dataDir.string(),
                                   "--quiet"};
  // These pointers lead into the strings of args, so args must stay unchanged and alive until
  // posix_spawn returns.
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn returns its error number directly instead of setting errno.
  const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + args[0]);
  }
}

ProgramRun::~ProgramRun() {
  // Once collected, the pid may belong to another process, so it must not be signalled again.
  if (!reaped_) {
    kill(pid_, SIGKILL);
    Wait();
  }
}

bool ProgramRun::KillAfter(std::chrono::milliseconds delay) {
  const auto end = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid_, SIGKILL);
  // If the program exits by itself between the last poll and the kill, Wait gives its own exit
  // code and the result is false.
  return Wait() == -1;
}

int ProgramRun::Wait() {
  if (reaped_) {
    return exitCode_;
  }
  int status = 0;
  waitpid(pid_, &status, 0);
  reaped_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exitCode_;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace bonk::test
