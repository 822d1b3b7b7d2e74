// The store as other processes see it: written by one and read by another, a writer killed
// mid-flight, and a writer whose disk runs out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "common/TempDir.h"
#include "platform/prefs/PreferenceStore.h"

namespace bonk {
namespace {

// Runs body in a forked child that never returns into the test runner.
pid_t StartChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // An exception must not unwind into the test runner's frames inside the child, so it becomes
    // exit code 101. The initial 100 is replaced by whatever the body returns.
    int code = 100;
    try {
      code = body();
    } catch (...) {
      code = 101;
    }
    // Leaves without running the destructors of the fixture or any exit handlers, which belong to
    // the parent. The body's own locals, such as its store, are already destroyed.
    _exit(code);
  }
  return pid;
}

// The child's exit code, or -1 when it did not exit normally.
int WaitForExit(pid_t pid) {
  int status = 0;
  // A child ended by a signal fails WIFEXITED and so gives -1, which the killed-writer test relies
  // on.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    return -1;
  }
  return WEXITSTATUS(status);
}

std::string Key(int i) {
  return "key" + std::to_string(i);
}

class StoreAcrossProcessesTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::filesystem::path file_ = dir_.Path() / "prefs.sqlite";
};

TEST_F(StoreAcrossProcessesTest, ValuesWrittenByOneProcessAreReadByTheNext) {
  const pid_t child = StartChild([this] {
    PreferenceStore store(file_);
    store.SetInt("userCoins", 450);
    store.SetFloat("soundLevel", 0.3f);
    store.SetString("selectedWeapon", "EP_9");
    return 0;
  });
  // Waiting here makes sure the writer has finished before this process opens the file.
  ASSERT_EQ(WaitForExit(child), 0);

  const PreferenceStore store(file_);
  EXPECT_FALSE(store.RecoveredFromDamage());
  EXPECT_EQ(store.GetInt("userCoins"), 450);
  EXPECT_EQ(store.GetFloat("soundLevel"), 0.3f);
  EXPECT_EQ(store.GetString("selectedWeapon"), "EP_9");
}

TEST_F(StoreAcrossProcessesTest, AKilledWriterLosesNoValueWhoseSetHadReturned) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = StartChild([this, &fds] {
    close(fds[0]);
    PreferenceStore store(file_);
    for (int i = 0; i < 1'000'000; ++i) {
      store.SetInt(Key(i), i);
      // The number is sent only after SetInt has returned, so each one that arrives names a value
      // the store had already accepted. So few bytes go through a pipe whole, never in part.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
        return 2;
      }
    }
    return 0;
  });
  // The parent gives up its own writing end; otherwise the second read loop would never see the
  // end of the pipe after the child dies.
  close(fds[1]);

  std::vector<int> reported;
  int value = 0;
  while (reported.size() < 300 && read(fds[0], &value, sizeof value) == sizeof value) {
    reported.push_back(value);
  }
  kill(child, SIGKILL);
  // Numbers still in the pipe when the child was killed count too, as their sets had also
  // returned.
  while (read(fds[0], &value, sizeof value) == sizeof value) {
    reported.push_back(value);
  }
  close(fds[0]);
  ASSERT_EQ(WaitForExit(child), -1) << "the writer should have been killed, not finished";
  ASSERT_GE(reported.size(), 300u);

  const PreferenceStore store(file_);
  EXPECT_FALSE(store.RecoveredFromDamage());
  for (const int i : reported) {
    ASSERT_EQ(store.GetInt(Key(i), -1), i) << "lost " << Key(i) << " of " << reported.size();
  }
}

TEST_F(StoreAcrossProcessesTest, AWriteThatDoesNotFitFailsLoudlyAndKeepsTheOldValue) {
  {
    // The block closes this store before the fork, because an SQLite connection must not be
    // carried into a child process.
    PreferenceStore store(file_);
    store.SetString("localSavedData", "before");
  }
  const pid_t child = StartChild([this] {
    const test::LogCapture log;
    PreferenceStore store(file_);
    // Files may not grow past 64 KiB, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // Set after the store has opened and only in the child. With SIGXFSZ ignored, a write past
    // 65,536 bytes fails with an error instead of killing the process, and the text of 1,000,000
    // bytes cannot fit.
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      store.SetString("localSavedData", std::string(1'000'000, 'x'));
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      const bool named = what.find(file_.string()) != std::string::npos &&
                         what.find("localSavedData") != std::string::npos;
      // Success needs the file and the key in the message and exactly one logged error. An
      // exception of another type passes this handler and ends as 101 in StartChild.
      return named && log.Errors().size() == 1 ? 0 : 3;
    }
    return 4;
  });
  ASSERT_EQ(WaitForExit(child), 0) << "3: error not named or not logged, 4: reported success";

  const PreferenceStore store(file_);
  EXPECT_FALSE(store.RecoveredFromDamage());
  EXPECT_EQ(store.GetString("localSavedData"), "before");
}

}  // namespace
}  // namespace bonk
