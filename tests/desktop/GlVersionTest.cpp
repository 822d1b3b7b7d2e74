// The program on machines with less GL than desktop GL 3.3: OpenGL ES 3.0 draws the same
// picture, and with neither the program says so in one line instead of crashing. Mesa's
// version overrides stand in for such machines, so these run the program itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/TempDir.h"

namespace bonk::test {
namespace {

// The code stays -1 when the shell running the program did not exit normally; the output is what
// the program wrote to both of its streams.
struct Outcome {
  int code = -1;
  std::string output;
};

// Runs the built program through a shell, with the given assignments put in its environment by
// env, and reads its output back from a file in the data folder. Single quotes let the paths hold
// spaces, but a quote inside a path would end the argument early. Each run in the same folder
// overwrites output.txt.
Outcome RunProgram(const std::string& environment, const std::filesystem::path& picture,
                   const std::filesystem::path& data) {
  const std::filesystem::path log = data / "output.txt";
  const std::string command = "env SDL_VIDEODRIVER=offscreen " + environment + " '" +
                              std::string(BONK_PROGRAM) + "' --screenshot '" + picture.string() +
                              "' --frames 2 --window 90x160 --data-dir '" + data.string() +
                              "' --scene '" + std::string(BONK_SOURCE_DIR) +
                              "/tests/desktop/scenes/character.json' > '" + log.string() + "' 2>&1";
  Outcome outcome;
  const int status = std::system(command.c_str());
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  outcome.output = text.str();
  return outcome;
}

class GlVersionTest : public ::testing::Test {
 protected:
  // A run with no overrides tells whether this machine can draw at all. Skipping here keeps the
  // test body from running, so a failure there comes from the overrides.
  void SetUp() override {
    const Outcome plain = RunProgram("", folder_.Path() / "plain.png", folder_.Path());
    if (plain.code != 0) {
      GTEST_SKIP() << "no GL context can be made here: " << plain.output;
    }
    // The MESA_ variables mean nothing to other drivers, which would go on offering their full
    // version.
    if (plain.output.find("Mesa") == std::string::npos) {
      GTEST_SKIP() << "the GL version can be held back only on Mesa";
    }
  }

  TempDir folder_;
};

TEST_F(GlVersionTest, WithoutDesktopGl33OpenGlEs30DrawsThePicture) {
  const std::filesystem::path picture = folder_.Path() / "es.png";
  const Outcome es = RunProgram("MESA_GL_VERSION_OVERRIDE=3.0", picture, folder_.Path());
  EXPECT_EQ(es.code, 0) << es.output;
  EXPECT_NE(es.output.find("OpenGL ES"), std::string::npos) << es.output;
  EXPECT_TRUE(std::filesystem::exists(picture));
}

TEST_F(GlVersionTest, WithNeitherTheProgramSaysSoAndStops) {
  const std::filesystem::path picture = folder_.Path() / "none.png";
  // Both kinds of context are held back: desktop GL to 3.0, below 3.3, and ES to 2.0, below 3.0.
  const Outcome none = RunProgram("MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLES_VERSION_OVERRIDE=2.0",
                                  picture, folder_.Path());
  EXPECT_EQ(none.code, 1) << none.output;
  EXPECT_NE(none.output.find("neither OpenGL 3.3 nor OpenGL ES 3.0"), std::string::npos)
      << none.output;
  EXPECT_FALSE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace bonk::test
