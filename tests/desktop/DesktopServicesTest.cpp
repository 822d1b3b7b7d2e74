// The desktop's stand-ins for the phone: toasts, sharing to the clipboard, web addresses, and
// what the program does as its window closes, loses focus or is minimised.
#include <gtest/gtest.h>

#include <optional>

#include "platform/window/AppLifecycle.h"
#include "platform/window/DesktopDevice.h"
#include "platform/window/SdlSubsystem.h"
#include "platform/window/ToastBoard.h"

namespace bonk::test {
namespace {

using namespace std::chrono_literals;

// Feeds each of the three classes its input by hand and checks what comes back, with no window
// opened and no waiting. The toast list takes its times as arguments, so expiry is tested with
// computed time points. The device needs SDL's video running, for the clipboard, and writes to a
// toast board that the fixture shares with it, which is where the tests look for messages. The
// lifecycle gets hand-built SDL events and answers each with a reaction, keeping its paused state
// between events.
TEST(ToastBoardTest, AMessageStaysTwoSecondsAndTheNewestIsLast) {
  ToastBoard board;
  const auto start = ToastBoard::Clock::now();
  board.Show("first", start);
  board.Show("second", start + 1s);
  ASSERT_EQ(board.Current(start + 1500ms).size(), 2u);
  EXPECT_EQ(board.Current(start + 1500ms).back().text, "second");
  ASSERT_EQ(board.Current(start + 2500ms).size(), 1u);
  EXPECT_EQ(board.Current(start + 2500ms).front().text, "second");
  EXPECT_TRUE(board.Current(start + 3s).empty());
}

TEST(ToastBoardTest, AFloodOfMessagesKeepsOnlyTheNewest) {
  ToastBoard board;
  const auto now = ToastBoard::Clock::now();
  for (int i = 0; i < 10; ++i) {
    board.Show(std::to_string(i), now);
  }
  // All ten messages carry the same time, so none has expired: the older ones are dropped by
  // count, not by age.
  const auto& shown = board.Current(now);
  ASSERT_EQ(shown.size(), ToastBoard::kMaxShown);
  EXPECT_EQ(shown.back().text, "9");
}

class DesktopDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver while the subsystem starts, so the preference has to be set
    // first.
    SdlSubsystem::PreferOffscreenVideo();
    try {
      video_.emplace(SDL_INIT_VIDEO);
    } catch (const std::exception& error) {
      GTEST_SKIP() << "SDL's video cannot start here: " << error.what();
    }
  }

  // Starts empty so that SDL is started in SetUp, where a failure can skip the test. toasts_ must
  // stay above device_, which is built from it.
  std::optional<SdlSubsystem> video_;
  std::shared_ptr<ToastBoard> toasts_ = std::make_shared<ToastBoard>();
  DesktopDevice device_{toasts_};
};

TEST_F(DesktopDeviceTest, SharingCopiesTheTextAndSaysSoInAToast) {
  device_.Share("Bonk Arena", "Come and play: https://example.org/app?id=1");
  // SDL hands over its own allocation, which must go back through SDL_free. The check before it is
  // an EXPECT, so a mismatch still reaches the free.
  char* copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "Come and play: https://example.org/app?id=1");
  SDL_free(copied);
  ASSERT_EQ(toasts_->Current().size(), 1u);
  EXPECT_EQ(toasts_->Current().front().text, DesktopDevice::kSharedToast);
}

TEST_F(DesktopDeviceTest, ToastGoesOnTheBoard) {
  device_.ShowToast("Not enough coins");
  ASSERT_EQ(toasts_->Current().size(), 1u);
  EXPECT_EQ(toasts_->Current().front().text, "Not enough coins");
}

TEST_F(DesktopDeviceTest, AddressesThatAreNotWebPagesNeverReachTheSystem) {
  // The third address begins as a proper https one and is refused for what follows the line break,
  // so looking at the scheme alone is not enough.
  for (const char* address :
       {"file:///etc/passwd", "javascript:alert(1)", "https://example.org/\nrm -rf ~", ""}) {
    EXPECT_FALSE(device_.OpenUrl(address)) << address;
  }
}

TEST_F(DesktopDeviceTest, TellsWhoTheAppIs) {
  const AppIdentity identity;
  EXPECT_EQ(device_.ApplicationIdentifier(), identity.applicationIdentifier);
  EXPECT_EQ(device_.ProductName(), identity.productName);
  EXPECT_EQ(device_.CompanyName(), identity.companyName);
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

TEST(AppLifecycleTest, ClosingSavesAndQuits) {
  AppLifecycle lifecycle;
  const AppLifecycle::Reaction close = lifecycle.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(close.save);
  EXPECT_TRUE(close.quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(lifecycle.Handle(quit).save);
}

TEST(AppLifecycleTest, LosingFocusSavesAndPlayGoesOn) {
  AppLifecycle lifecycle;
  const AppLifecycle::Reaction lost = lifecycle.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(lost.save);
  EXPECT_FALSE(lost.quit);
  EXPECT_FALSE(lifecycle.Paused());
}

TEST(AppLifecycleTest, MinimisedOrInTheBackgroundTheGameSavesAndWaits) {
  for (const bool background : {false, true}) {
    AppLifecycle lifecycle;
    SDL_Event away = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    SDL_Event back = WindowEvent(SDL_WINDOWEVENT_RESTORED);
    if (background) {
      away.type = SDL_APP_DIDENTERBACKGROUND;
      back.type = SDL_APP_DIDENTERFOREGROUND;
    }
    const AppLifecycle::Reaction gone = lifecycle.Handle(away);
    EXPECT_TRUE(gone.save);
    EXPECT_TRUE(gone.pauseChanged);
    EXPECT_TRUE(lifecycle.Paused());
    // pauseChanged marks a change, not the state: a second event of the same kind finds the game
    // already paused and reports nothing new.
    EXPECT_FALSE(lifecycle.Handle(away).pauseChanged);
    const AppLifecycle::Reaction returned = lifecycle.Handle(back);
    EXPECT_TRUE(returned.pauseChanged);
    EXPECT_FALSE(lifecycle.Paused());
  }
}

}  // namespace
}  // namespace bonk::test
