// The program's drawing modes as a developer runs them: a picture of a scene drawn with no
// display, the window mode's loop, and the clear lines when drawing is not possible.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "common/TempDir.h"
#include "flow/StringManager.h"
#include "platform/prefs/Prefs.h"

namespace bonk::test {
namespace {

const std::string kScene = std::string(BONK_SOURCE_DIR) + "/tests/desktop/scenes/character.json";

ParsedCommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "bonk-arena");
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

struct LoadedPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  glm::u8vec4 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

LoadedPicture Load(const std::filesystem::path& file) {
  LoadedPicture picture;
  int channels = 0;
  unsigned char* pixels =
      stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 4);
  if (pixels) {
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) *
                                             static_cast<std::size_t>(picture.height) * 4);
    stbi_image_free(pixels);
  }
  return picture;
}

TEST(DesktopCommandLineTest, ScreenshotAndWindowSizeAreRead) {
  const ParsedCommandLine parsed =
      Parse({"--screenshot", "out.png", "--frames", "5", "--window", "300x500", "--scene", kScene});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->screenshot, std::filesystem::path("out.png"));
  EXPECT_EQ(parsed.options->windowWidth, 300);
  EXPECT_EQ(parsed.options->windowHeight, 500);
  EXPECT_TRUE(parsed.options->framesGiven);
  EXPECT_FALSE(Parse({"--scene", kScene}).options->framesGiven);
}

TEST(DesktopCommandLineTest, BadWindowSizesAreUsageErrors) {
  for (const char* size : {"540", "540x", "x960", "0x960", "540x99999", "5x5", "540*960", "-5x9"}) {
    testing::internal::CaptureStderr();
    const ParsedCommandLine parsed = Parse({"--window", size, "--scene", kScene});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(parsed.options) << size;
    EXPECT_EQ(parsed.exitCode, kUsageError) << size;
    EXPECT_NE(said.find("--window"), std::string::npos) << said;
  }
}

class DesktopRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    options_.scene = kScene;
    options_.dataDir = data_.Path();
    options_.quiet = true;
    options_.frames = 4;
    options_.windowWidth = 180;
    options_.windowHeight = 320;
    // The program finds the generated models beside itself; a test program sits elsewhere.
    UseTestAssets();
  }

  TempDir data_;
  AppOptions options_;
};

TEST_F(DesktopRunnerTest, ScreenshotDrawsTheSceneWithoutADisplay) {
  const std::filesystem::path folder = BONK_TEST_PICTURES_DIR;
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "screenshot-run.png";
  std::filesystem::remove(file);
  options_.screenshot = file;
  testing::internal::CaptureStdout();
  const int code = RunScreenshot(options_);
  const std::string summary = testing::internal::GetCapturedStdout();
  if (code != 0 && summary.empty()) {
    GTEST_SKIP() << "no GL context can be made here";
  }
  ASSERT_EQ(code, 0);
  EXPECT_NE(summary.find("frames=4 "), std::string::npos) << summary;
  EXPECT_NE(summary.find("picture="), std::string::npos) << summary;

  const LoadedPicture picture = Load(file);
  ASSERT_EQ(picture.width, 180);
  ASSERT_EQ(picture.height, 320);
  // The character stands in the middle of the picture; the corners are sky.
  const glm::u8vec4 corner = picture.At(2, picture.height - 3);
  const glm::u8vec4 middle = picture.At(picture.width / 2, picture.height / 2);
  EXPECT_FALSE(Near(corner, middle, 20));
  EXPECT_TRUE(Near(picture.At(picture.width - 3, picture.height - 3), corner));
}

// The program itself, as a developer runs it: each run starts the game afresh.
std::string RunProgram(const std::string& arguments, const std::filesystem::path& data) {
  const std::filesystem::path log = data / "output.txt";
  const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              std::string(BONK_PROGRAM) + "' " + arguments + " --data-dir '" +
                              data.string() + "' --quiet > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return (WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "(failed) ") + text.str();
}

TEST(DesktopAutoplayScreenshotTest, TheBotPlaysWhileTheFramesRunAndThePictureIsTheLastFrame) {
  const std::filesystem::path folder = BONK_TEST_PICTURES_DIR;
  std::filesystem::create_directories(folder);
  const TempDir idleData;
  const TempDir botData;
  // Long enough for the bot to win the first level and stand on the next home screen.
  const std::string common = "--frames 1800 --window 270x480 --scene '" +
                             std::string(BONK_SOURCE_DIR) + "/assets/scenes/game.json'";
  const std::filesystem::path idlePicture = folder / "screenshot-idle.png";
  const std::filesystem::path botPicture = folder / "screenshot-autoplay.png";
  std::filesystem::remove(idlePicture);
  std::filesystem::remove(botPicture);
  const std::string idle =
      RunProgram("--screenshot '" + idlePicture.string() + "' " + common, idleData.Path());
  if (idle.starts_with("(failed)") && idle.find("cannot draw") != std::string::npos) {
    GTEST_SKIP() << "no GL context can be made here: " << idle;
  }
  const std::string played =
      RunProgram("--screenshot '" + botPicture.string() + "' --autoplay " + common, botData.Path());

  ASSERT_FALSE(idle.starts_with("(failed)")) << idle;
  ASSERT_FALSE(played.starts_with("(failed)")) << played;
  // The bot won the level while the frames ran, and the picture is of the last frame.
  EXPECT_NE(played.find("level=1 result=won"), std::string::npos) << played;
  EXPECT_NE(played.find("frames=1800 "), std::string::npos) << played;
  EXPECT_EQ(idle.find("result="), std::string::npos) << idle;
  // The win was paid into the bot's saved game; the idle run's has nothing.
  Prefs::Open(botData.Path() / "prefs.sqlite");
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), 200);
  Prefs::Close();
  Prefs::Open(idleData.Path() / "prefs.sqlite");
  EXPECT_EQ(Prefs::GetInt(StringManager::PF_USER_COINS), 0);
  Prefs::Close();

  // The idle run still stands on its first home screen; the bot's picture is another one.
  const LoadedPicture before = Load(idlePicture);
  const LoadedPicture after = Load(botPicture);
  ASSERT_EQ(after.width, 270);
  ASSERT_EQ(after.height, 480);
  ASSERT_EQ(before.width, 270);
  int changed = 0;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      changed += Near(before.At(x, y), after.At(x, y), 10) ? 0 : 1;
    }
  }
  EXPECT_GT(changed, 100) << "the pictures of an idle and a played run are alike";
}

TEST_F(DesktopRunnerTest, AScreenshotThatCannotBeWrittenIsAnErrorNamingTheFile) {
  options_.screenshot = data_.Path() / "no" / "such" / "folder" / "shot.png";
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int code = RunScreenshot(options_);
  testing::internal::GetCapturedStdout();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("shot.png"), std::string::npos) << said;
  EXPECT_FALSE(Prefs::IsOpen());
}

TEST_F(DesktopRunnerTest, WindowModeRunsItsLoopAndSavesOnTheWayOut) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  options_.framesGiven = true;
  const int code = RunWindowed(options_);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(data_.Path() / "prefs.sqlite"));
  EXPECT_FALSE(Prefs::IsOpen());
}

// Sets the environment variables for a test's life, putting back what was there.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Remember(const char* name) {
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DesktopRunnerTest, WithoutADisplayTheWindowSaysToRunHeadless) {
  // X11 with nowhere to connect, and SDL left to itself with no display at all: SDL then
  // offers only a windowless driver, which must not pass for a window.
  for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
    ScopedEnvironment environment;
    environment.Set("SDL_VIDEODRIVER", driver);
    environment.Set("DISPLAY", nullptr);
    environment.Set("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    const int code = RunWindowed(options_);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kNoDisplay) << (driver ? driver : "any driver");
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(Prefs::IsOpen());
  }
}

}  // namespace
}  // namespace bonk::test
