// The command line and the headless runner, as a developer or a script uses them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "common/TempDir.h"

namespace bonk {
namespace {

// Turns argument lists into options through ParseCommandLine and plays whole scenes through
// RunHeadless, checking what a caller can see: options or an exit code, the printed summary, the
// error text. Parse builds an argv for the command-line tests, while Run fills AppOptions directly
// and so bypasses the parser. Run hands back the captured stdout, and HashOf cuts out the part by
// which two runs are compared.
const std::string kDemoScene = std::string(BONK_SOURCE_DIR) + "/assets/scenes/demo.json";

// The program name goes in before any pointer is taken, because inserting can move the strings and
// leave earlier pointers dangling. The arguments are held by value so that argv can point at
// writable text.
ParsedCommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "bonk-arena");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, BadOptionsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--scene", "/no/such/scene.json"},
      {"--headless", "--scene", kDemoScene, "--frames", "-3"},
      {"--headless", "--scene", kDemoScene, "--frames", "many"},
      {"--headless", "--scene", kDemoScene, "--dt", "5"},
      {"--headless", "--scene", kDemoScene, "--bogus"},
      {"--headless"},
      {"--headless", "--scene", kDemoScene, "--window", "12"},
      {"--screenshot", "/tmp/shot.png", "--window", "540x0", "--scene", kDemoScene},
  };
  for (const auto& args : cases) {
    const ParsedCommandLine parsed = Parse(args);
    EXPECT_FALSE(parsed.options) << args.back();
    EXPECT_EQ(parsed.exitCode, kUsageError) << args.back();
  }
}

TEST(CommandLineTest, GoodOptionsAreRead) {
  const ParsedCommandLine parsed = Parse({"--headless", "--scene", kDemoScene, "--frames", "12",
                                          "--dt", "0.02", "--seed", "9", "--data-dir", "/tmp/d"});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->frames, 12);
  EXPECT_FLOAT_EQ(parsed.options->dt, 0.02f);
  EXPECT_EQ(parsed.options->seed, 9u);
  EXPECT_EQ(parsed.options->dataDir, std::filesystem::path("/tmp/d"));
}

class RunnerTest : public ::testing::Test {
 protected:
  std::string Run(const std::filesystem::path& scene, std::uint64_t seed, int* exitCode) {
    AppOptions options;
    options.headless = true;
    options.scene = scene;
    options.frames = 300;
    options.seed = seed;
    options.dataDir = data.Path();
    options.quiet = true;
    testing::internal::CaptureStdout();
    *exitCode = RunHeadless(options);
    return testing::internal::GetCapturedStdout();
  }
  test::TempDir data;
};

// The summary's state hash, the part of the line that does not depend on the wall clock.
std::string HashOf(const std::string& summary) {
  // Keeps everything from "hash=" to the end, or an empty string when it is missing. Two missing
  // hashes would compare equal, so the caller first asserts that the hash is not empty.
  const std::size_t at = summary.find("hash=");
  return at == std::string::npos ? "" : summary.substr(at);
}

TEST_F(RunnerTest, SameSeedGivesTheSameRunAndAnotherSeedAnother) {
  int code = -1;
  const std::string first = Run(kDemoScene, 5, &code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(first.find("frames=300"), std::string::npos) << first;
  ASSERT_FALSE(HashOf(first).empty()) << first;
  EXPECT_EQ(HashOf(Run(kDemoScene, 5, &code)), HashOf(first));
  EXPECT_NE(HashOf(Run(kDemoScene, 6, &code)), HashOf(first));
}

TEST_F(RunnerTest, BrokenSceneFileIsARuntimeErrorNamingTheFile) {
  const std::filesystem::path broken = data.Path() / "broken.json";
  std::ofstream(broken) << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  // Neither success nor the expected error, so the check on 1 passes only if the run stored its
  // code.
  int code = -1;
  // Stderr is captured out here because Run already captures stdout; the two streams are captured
  // independently, so the captures may overlap.
  testing::internal::CaptureStderr();
  Run(broken, 1, &code);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
  EXPECT_NE(error.find("/A"), std::string::npos) << error;
  EXPECT_NE(error.find("Nope"), std::string::npos) << error;
}

}  // namespace
}  // namespace bonk
