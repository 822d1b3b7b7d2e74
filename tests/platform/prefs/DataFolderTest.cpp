// The data folder follows XDG_DATA_HOME and falls back to HOME, and exists once chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "common/TempDir.h"
#include "platform/prefs/DataFolder.h"

namespace bonk {
namespace {

// Sets or clears one environment variable for a test and puts the old value back afterwards.
class ScopedEnv {
 public:
  // The old value is copied before Set runs, because setenv and unsetenv may invalidate the
  // pointer that getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    Set(value);
  }
  // If the variable was not set before, old_ is empty and Set removes it again instead of leaving
  // an empty value.
  ~ScopedEnv() { Set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct FolderCase {
  const char* name;
  std::optional<std::string> xdg;  // a leading "@" stands for the temporary folder
  const char* expected;            // relative to the temporary folder

  friend void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {
 protected:
  test::TempDir dir_;
};

TEST_P(DataFolderTest, ChoosesAndCreatesTheFolder) {
  const FolderCase& c = GetParam();
  std::optional<std::string> xdg = c.xdg;
  // The emptiness check guards front(). With the marker dropped, "@xdg/data" becomes xdg/data
  // below the temporary folder, while the other values pass through unchanged.
  if (xdg && !xdg->empty() && xdg->front() == '@') {
    xdg = (dir_.Path() / xdg->substr(1)).string();
  }
  // Both variables are set or cleared in each case, so the result does not depend on the
  // environment of the machine running the test.
  const ScopedEnv home("HOME", (dir_.Path() / "home").string());
  const ScopedEnv data("XDG_DATA_HOME", xdg);

  const std::filesystem::path folder = DefaultDataFolder("bonk-arena");
  EXPECT_EQ(folder, dir_.Path() / c.expected);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// An empty or relative XDG_DATA_HOME counts as unset: "relative/data" must lead to the folder
// under HOME, not to one below the working directory.
INSTANTIATE_TEST_SUITE_P(
    Environment, DataFolderTest,
    ::testing::Values(FolderCase{"XdgSet", "@xdg/data", "xdg/data/bonk-arena"},
                      FolderCase{"XdgUnset", std::nullopt, "home/.local/share/bonk-arena"},
                      FolderCase{"XdgEmpty", "", "home/.local/share/bonk-arena"},
                      FolderCase{"XdgRelative", "relative/data", "home/.local/share/bonk-arena"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, WithoutAnyHomeItIsAnError) {
  const ScopedEnv home("HOME", std::nullopt);
  const ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  EXPECT_THROW(DefaultDataFolder("bonk-arena"), std::runtime_error);
}

}  // namespace
}  // namespace bonk
