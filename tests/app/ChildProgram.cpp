/*
 * Starts the built program with posix_spawn, waits for it and reads back what it wrote. Both
 * output streams go to files in a temporary folder rather than pipes, so the child cannot stall on
 * a full pipe while the parent waits. The argument and environment strings stay in vectors for the
 * whole call, because the arrays handed to the spawn point into them.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "common/TempDir.h"

extern char** environ;

namespace bonk::test {
namespace {

std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& added : extra) {
      // The '=' is part of the comparison, so adding PATH=/x drops PATH=/bin but keeps PATHEXT=1.
      replaced = replaced || added.starts_with(std::string(name) + "=");
    }
    if (!replaced) {
      entries.emplace_back(text);
    }
  }
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// The pointers hold only while the vector and its strings stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) {
    pointers.push_back(text.data());
  }
  // Both argv and envp must end in a null pointer.
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment) {
  const TempDir capture;
  const std::filesystem::path outFile = capture.Path() / "out";
  const std::filesystem::path errFile = capture.Path() / "err";
  std::vector<std::string> argv = {BONK_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envp = Environment(extraEnvironment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens the files itself, so the test's own streams are not redirected.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(),
                                envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  int status = 0;
  // Reading waits for the child's end; earlier the files could be incomplete.
  waitpid(pid, &status, 0);
  ProgramResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(outFile);
  result.err = ReadText(errFile);
  return result;
}

// A file that cannot be opened reads as empty text.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace bonk::test
