// A saved game damaged on disk: the program still starts and plays from a first start's
// values, and the damaged file is kept beside the new one exactly as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "common/TempDir.h"
#include "platform/prefs/DataFolder.h"

namespace bonk::test {
namespace {

constexpr int kSeed = 1;

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Plays one level on the folder; its stdout, with the exit code checked.
std::string PlayOneLevel(const std::filesystem::path& dataDir) {
  const std::filesystem::path output = dataDir / "out.txt";
  ProgramRun program(dataDir, 1, kSeed, output);
  EXPECT_EQ(program.Wait(), 0) << ReadFile(output);
  return ReadFile(output);
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The store's log files are set aside with it under the same name plus a suffix.
    if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      copies.push_back(entry.path());
    }
  }
  return copies;
}

std::string Garbage(std::size_t size) {
  std::mt19937 bytes(7);
  std::string text(size, '\0');
  for (char& c : text) {
    c = static_cast<char>(bytes() & 0xff);
  }
  return text;
}

struct Damage {
  const char* name;
  // The damaged file from the sound store a finished level left.
  std::string (*make)(const std::string& sound);
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

const Damage kDamages[] = {
    {"truncated to half",
     [](const std::string& sound) { return sound.substr(0, sound.size() / 2); }},
    {"random bytes", [](const std::string& sound) { return Garbage(sound.size()); }},
    {"store header then random bytes",
     [](const std::string& sound) { return sound.substr(0, 100) + Garbage(sound.size() - 100); }},
};

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, GameStartsFreshAndKeepsTheDamagedFileAside) {
  const TempDir fresh;
  const std::string freshLevel = FirstLine(PlayOneLevel(fresh.Path()));
  ASSERT_TRUE(freshLevel.starts_with("level=1 result=won")) << freshLevel;

  // A player with some progress whose file then got damaged.
  const TempDir data;
  PlayOneLevel(data.Path());
  PlayOneLevel(data.Path());
  const std::filesystem::path file = data.Path() / kPreferenceFileName;
  const std::string damaged = GetParam().make(ReadFile(file));
  WriteFile(file, damaged);
  std::filesystem::remove(data.Path() / "prefs.sqlite-wal");
  std::filesystem::remove(data.Path() / "prefs.sqlite-shm");

  // The same first level as on a first start, from level 1 with no coins.
  EXPECT_EQ(FirstLine(PlayOneLevel(data.Path())), freshLevel);
  const std::vector<std::filesystem::path> copies = DamagedCopies(data.Path());
  ASSERT_EQ(copies.size(), 1u) << testing::PrintToString(copies);
  EXPECT_TRUE(ReadFile(copies[0]) == damaged) << copies[0] << " differs from the damaged file";
}

INSTANTIATE_TEST_SUITE_P(Sturdiness, DamagedStore, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace bonk::test
