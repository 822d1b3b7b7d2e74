// Pictures of the shipped game at the window's size, drawn offscreen from a fresh saved game
// and a fixed seed, each screen reached the way a player reaches it: the home screen, the HUD
// in the middle of a level, the win and lose screens, the shop and the settings. Each picture
// is checked for what a person would see: a full picture, the character where the camera
// looks, and the labels and buttons standing out where the layout puts them. The checks
// compare a control with what surrounds it, never with a fixed colour, so they hold for flat
// colours and for sprites alike. The pictures stay in the build folder's screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GameScene.h"
#include "app/AutoplayDriver.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/PixelCapture.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/GlWindow.h"
#include "platform/window/JoystickOverlay.h"
#include "platform/window/SdlSubsystem.h"
#include "platform/window/UiOverlay.h"
#include "player/PlayerController.h"

namespace bonk::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr std::uint64_t kSeed = 7;

// A rectangle of the picture in pixels, y from the top.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Box Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
  Box Shrunk(int by) const { return Grown(-by); }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

int Difference(const glm::u8vec4& a, const glm::u8vec4& b) {
  int sum = 0;
  for (int k = 0; k < 3; ++k) {
    sum += std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k]));
  }
  return sum;
}

// Calls visit for the picture's pixels inside `box` but outside `hole`.
void ForEachPixel(const Picture& picture, const Box& box, const std::optional<Box>& hole,
                  const std::function<void(const glm::u8vec4&)>& visit) {
  for (int y = std::max(box.top, 0); y < std::min(box.bottom, picture.height); ++y) {
    for (int x = std::max(box.left, 0); x < std::min(box.right, picture.width); ++x) {
      if (!hole || !hole->Contains(x, y)) {
        visit(picture.At(x, y));
      }
    }
  }
}

// The colour most of a region has: the median of each channel.
glm::u8vec4 MedianColour(const Picture& picture, const Box& box,
                         const std::optional<Box>& hole = std::nullopt) {
  std::array<std::vector<int>, 3> channels;
  ForEachPixel(picture, box, hole, [&](const glm::u8vec4& c) {
    for (std::size_t k = 0; k < 3; ++k) {
      channels[k].push_back(c[static_cast<glm::length_t>(k)]);
    }
  });
  glm::u8vec4 median{0, 0, 0, 255};
  for (std::size_t k = 0; k < 3; ++k) {
    std::vector<int>& values = channels[k];
    if (values.empty()) {
      continue;
    }
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                     values.end());
    median[static_cast<glm::length_t>(k)] = static_cast<std::uint8_t>(values[values.size() / 2]);
  }
  return median;
}

// The share of a region's pixels that differ from a colour by more than `by`.
float ShareDifferent(const Picture& picture, const Box& box, const glm::u8vec4& colour, int by,
                     const std::optional<Box>& hole = std::nullopt) {
  int total = 0;
  int different = 0;
  ForEachPixel(picture, box, hole, [&](const glm::u8vec4& c) {
    ++total;
    different += Difference(c, colour) > by ? 1 : 0;
  });
  return total == 0 ? 0.0f : static_cast<float>(different) / static_cast<float>(total);
}

int DistinctColours(const Picture& picture) {
  std::set<std::uint32_t> seen;
  ForEachPixel(picture, {0, 0, picture.width, picture.height}, std::nullopt,
               [&](const glm::u8vec4& c) {
                 seen.insert((static_cast<std::uint32_t>(c.r) << 16) |
                             (static_cast<std::uint32_t>(c.g) << 8) | c.b);
               });
  return static_cast<int>(seen.size());
}

class GameScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlSubsystem::PreferOffscreenVideo();
    try {
      video_.emplace(SDL_INIT_VIDEO);
      context_.emplace(WindowSettings{"screenshots", 16, 16, false});
      target_.emplace(kWidth, kHeight);
    } catch (const std::exception& error) {
      GTEST_SKIP() << "no GL context can be made here: " << error.what();
    }
    target_->Bind();
    Screen::SetSize(kWidth, kHeight);
    level_.emplace(kSeed);
    renderer_ = &world().GetSystem<GlRenderer>();
    renderer_->AddOverlay(std::make_unique<UiOverlay>(world()));
    renderer_->AddOverlay(std::make_unique<JoystickOverlay>(world()));
    // Frames on the way to a screen are simulation only; the picture's frame is drawn.
    renderer_->SetEnabled(false);
    // Past the loading bar of the first start, to the home screen.
    level_->RunFor(3.5f);
    ASSERT_TRUE(Shown("/Canvas/HomeScreen"));
  }

  void TearDown() override {
    // The world's GL objects go while their context is still there.
    level_.reset();
    target_.reset();
    context_.reset();
    video_.reset();
    Screen::Reset();
  }

  World& world() { return level_->world(); }
  GameLevel& level() { return *level_; }

  bool Shown(std::string_view path) {
    const GameObject* object = world().Find(path);
    return object && object->ActiveInHierarchy();
  }

  // Draws one frame and keeps it as screenshots/<name>.png.
  Picture Shoot(const std::string& name) {
    renderer_->SetEnabled(true);
    level_->Frames(1);
    renderer_->SetEnabled(false);
    Picture picture = ReadPixels(kWidth, kHeight);
    const std::filesystem::path folder = BONK_SCREENSHOTS_DIR;
    std::filesystem::create_directories(folder);
    WritePng(folder / (name + ".png"), picture);
    return picture;
  }

  // Hands the pointer to the bot, which plays from the screen it finds.
  void LetTheBotPlay() {
    world().GetSystem<InputSystem>().UseSource<AutoplayDriver>();
    level_->input = nullptr;
  }
  // Takes the pointer back from the bot: nobody touches the screen.
  void HandsOff() { level_->input = &world().GetSystem<InputSystem>().UseSource<ScriptedInput>(); }

  // Runs until the screen at the path shows, at most `seconds`; false if it never did.
  bool RunUntilShown(std::string_view path, float seconds) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames && !Shown(path); ++i) {
      level_->Frames(1);
    }
    return Shown(path);
  }

  // The player of the scene loaded now: each level is a new load.
  static PlayerController* Player() {
    return GameManager::instance ? GameManager::instance->controller.Get() : nullptr;
  }

  static int LevelShown() { return GameManager::instance ? GameManager::instance->GetLevel() : 0; }

  // Holds the finger down in the lower screen and steers at the nearest enemy that can kill,
  // until the lose screen shows or the time is up.
  void WalkIntoDanger(float seconds) {
    const glm::vec2 origin{kWidth * 0.5f, kHeight * 0.3f};
    level_->input->Push(InputEvent::PointerDown(origin));
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames && !Shown("/Canvas/LevelLose"); ++i) {
      const PlayerController* player = Player();
      const AIController* danger = player ? NearestDanger(*player) : nullptr;
      if (danger) {
        const glm::vec3 towards = danger->transform().Position() - player->transform().Position();
        const glm::vec2 flat{towards.x, towards.z};
        if (glm::length(flat) > 1e-3f) {
          level_->input->Push(InputEvent::PointerMove(origin + glm::normalize(flat) * 40.0f));
        }
      }
      level_->Frames(1);
    }
    level_->input->Push(InputEvent::PointerUp(origin));
  }

  static const AIController* NearestDanger(const PlayerController& player) {
    const GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->aiSpawner) {
      return nullptr;
    }
    const AIController* nearest = nullptr;
    float best = 0.0f;
    for (const Ref<AIController>& enemy : manager->aiSpawner->AIS()) {
      if (!enemy || !enemy->Alive() || enemy->difficulty == AIDifficulty::HarmLess) {
        continue;
      }
      const float distance =
          glm::distance(enemy->transform().Position(), player.transform().Position());
      if (!nearest || distance < best) {
        nearest = enemy.Get();
        best = distance;
      }
    }
    return nearest;
  }

  // Where the layout puts an element: its screen rectangle in picture pixels.
  Box BoxOf(std::string_view path) {
    const GameObject* object = world().Find(path);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
      ADD_FAILURE() << "no laid-out element at " << path;
      return {};
    }
    const Rect screen = rect->ScreenRect();
    return {static_cast<int>(screen.min.x), kHeight - static_cast<int>(screen.Max().y),
            static_cast<int>(screen.Max().x), kHeight - static_cast<int>(screen.min.y)};
  }

  // A button shows where the layout puts it: its face differs from what is around it, and its
  // caption (or icon) stands out on the face.
  void ExpectButton(const Picture& picture, std::string_view path) {
    const Box box = BoxOf(path);
    SCOPED_TRACE(std::string(path));
    ASSERT_GT(box.Width(), 8);
    ASSERT_GT(box.Height(), 8);
    const glm::u8vec4 face = MedianColour(picture, box.Shrunk(2));
    const glm::u8vec4 around = MedianColour(picture, box.Grown(10), box.Grown(2));
    EXPECT_GT(Difference(face, around), 40) << "the face blends into what surrounds it";
    EXPECT_GT(ShareDifferent(picture, box.Shrunk(2), face, 120), 0.01f) << "no caption on it";
  }

  // A label shows its text where the layout puts it: enough of its pixels stand out from the
  // ground it is written on.
  void ExpectLabel(const Picture& picture, std::string_view path) {
    const Box box = BoxOf(path);
    SCOPED_TRACE(std::string(path));
    ASSERT_GT(box.Width(), 4);
    const glm::u8vec4 ground = MedianColour(picture, box);
    const float ink = ShareDifferent(picture, box, ground, 120);
    EXPECT_GT(ink, 0.01f) << "no text to read";
    EXPECT_LT(ink, 0.6f) << "the text is not on a ground of its own";
  }

  // The player's figure is drawn near the middle of the picture and differs from the floor and
  // sky around it.
  void ExpectPlayerInView(const Picture& picture) {
    const PlayerController* player = Player();
    const Camera* camera = Camera::Main();
    ASSERT_TRUE(player && camera);
    std::optional<Bounds> bounds;
    for (const Renderer* part : player->gameObject().GetComponentsInChildren<Renderer>()) {
      if (part->IsEnabled()) {
        bounds ? bounds->Encapsulate(part->WorldBounds()) : void(bounds = part->WorldBounds());
      }
    }
    ASSERT_TRUE(bounds) << "the player has nothing to draw";
    Box box{kWidth, kHeight, 0, 0};
    const glm::vec3 low = bounds->Min();
    const glm::vec3 high = bounds->Max();
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 point{(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                            (corner & 4) ? high.z : low.z};
      const glm::vec3 screen = camera->WorldToScreenPoint(point);
      const int x = static_cast<int>(screen.x);
      const int y = kHeight - static_cast<int>(screen.y);
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
    const int middleX = (box.left + box.right) / 2;
    const int middleY = (box.top + box.bottom) / 2;
    EXPECT_GT(middleX, kWidth / 4);
    EXPECT_LT(middleX, kWidth * 3 / 4);
    EXPECT_GT(middleY, kHeight / 5);
    EXPECT_LT(middleY, kHeight * 4 / 5);
    ASSERT_GT(box.Width(), 10) << "the figure is too small to see";
    const glm::u8vec4 floor = MedianColour(picture, box.Grown(box.Width() / 2), box.Grown(4));
    EXPECT_GT(ShareDifferent(picture, box, floor, 60), 0.3f)
        << "the figure does not stand out from the floor";
  }

  static void ExpectFullPicture(const Picture& picture) {
    EXPECT_GT(DistinctColours(picture), 300) << "a flat or nearly blank picture";
  }

  std::optional<SdlSubsystem> video_;
  std::optional<GlWindow> context_;
  std::optional<GlFramebuffer> target_;
  std::optional<GameLevel> level_;
  GlRenderer* renderer_ = nullptr;
};

TEST_F(GameScreensTest, HomeScreen) {
  const Picture picture = Shoot("home");
  ExpectFullPicture(picture);
  ExpectPlayerInView(picture);
  ExpectLabel(picture, "/Canvas/HomeScreen/Title");
  ExpectLabel(picture, "/Canvas/HomeScreen/Coins/Amount");
  for (const std::string_view button :
       {"/Canvas/HomeScreen/Play", "/Canvas/HomeScreen/Characters", "/Canvas/HomeScreen/Hammers",
        "/Canvas/HomeScreen/Settings"}) {
    ExpectButton(picture, button);
  }
}

TEST_F(GameScreensTest, HudInTheMiddleOfALevel) {
  LetTheBotPlay();
  ASSERT_TRUE(RunUntilShown("/Canvas/GamePlay", 3.0f));
  level().RunFor(6.0f);
  ASSERT_TRUE(Shown("/Canvas/GamePlay")) << "the level ended before its middle";
  const Picture picture = Shoot("level");
  ExpectFullPicture(picture);
  ExpectPlayerInView(picture);
  ExpectLabel(picture, "/Canvas/GamePlay/CurrentLevel/Number");
  ExpectLabel(picture, "/Canvas/GamePlay/NextLevel/Number");
  ExpectLabel(picture, "/Canvas/GamePlay/Remaining/Count");
}

TEST_F(GameScreensTest, WinScreen) {
  LetTheBotPlay();
  ASSERT_TRUE(RunUntilShown("/Canvas/LevelWin", 90.0f));
  HandsOff();
  level().RunFor(1.0f);
  const Picture picture = Shoot("win");
  ExpectFullPicture(picture);
  ExpectLabel(picture, "/Canvas/LevelWin/Coins/Amount");
  ExpectLabel(picture, "/Canvas/LevelWin/Pay/Amount");
  ExpectButton(picture, "/Canvas/LevelWin/Continue");
}

TEST_F(GameScreensTest, LoseScreen) {
  // The first levels' enemies never harm the player: the bot wins its way to the fourth.
  LetTheBotPlay();
  for (int frame = 0; frame < 300 * 60 && !(Shown("/Canvas/HomeScreen") && LevelShown() == 4);
       ++frame) {
    level().Frames(1);
  }
  ASSERT_EQ(LevelShown(), 4);
  HandsOff();
  ASSERT_TRUE(level().Tap("/Canvas/HomeScreen/Play"));
  // Then a careless player walks straight into a dangerous enemy and never swings.
  WalkIntoDanger(60.0f);
  ASSERT_TRUE(Shown("/Canvas/LevelLose")) << "the player was never killed";
  level().RunFor(0.5f);
  const Picture picture = Shoot("lose");
  ExpectFullPicture(picture);
  ExpectLabel(picture, "/Canvas/LevelLose/Title");
  ExpectButton(picture, "/Canvas/LevelLose/Revive");
  ExpectLabel(picture, "/Canvas/LevelLose/Countdown/Seconds");
}

TEST_F(GameScreensTest, Shop) {
  ASSERT_TRUE(level().Tap("/Canvas/HomeScreen/Characters"));
  level().RunFor(0.5f);
  const Picture picture = Shoot("shop");
  ExpectFullPicture(picture);
  ExpectLabel(picture, "/Canvas/Shope/Top/Coins/Amount");
  ExpectButton(picture, "/Canvas/Shope/Top/Close");
  ExpectButton(picture, "/Canvas/Shope/BtnEpic");
}

TEST_F(GameScreensTest, SettingsPanel) {
  ASSERT_TRUE(level().Tap("/Canvas/HomeScreen/Settings"));
  level().RunFor(0.5f);
  const Picture picture = Shoot("settings");
  ExpectFullPicture(picture);
  ExpectLabel(picture, "/Canvas/Settings/Panel/Title");
  for (const std::string_view button :
       {"/Canvas/Settings/Panel/Close", "/Canvas/Settings/Panel/Sound/Plus",
        "/Canvas/Settings/Panel/Sound/Minus", "/Canvas/Settings/Panel/Music/Plus",
        "/Canvas/Settings/Panel/Music/Minus"}) {
    ExpectButton(picture, button);
  }
}

}  // namespace
}  // namespace bonk::test
