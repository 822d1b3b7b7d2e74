// What the window's input turns into: pointer presses from the mouse, the first finger or
// Space, keys, and key steering of the joystick.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/SdlInputSource.h"

namespace bonk::test {
namespace {

// SDL counts y down from the top of the window and the input events count it up from the bottom,
// so expected positions are written as this height minus the SDL value.
constexpr int kHeight = 960;

// SDL_Event is a union, so motion and button events must each fill their own member. Button events
// are always for the left button.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, int repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.repeat = static_cast<Uint8>(repeat);
  return event;
}

// SDL gives touch positions as shares of the window from 0 to 1, so every finger here is in the
// middle.
SDL_Event Finger(Uint32 type, SDL_FingerID id) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = 0.5f;
  event.tfinger.y = 0.5f;
  return event;
}

class SdlInputSourceTest : public ::testing::Test {
 protected:
  // A scale of one makes window points and pixels the same, so the tests can compare positions
  // directly.
  void SetUp() override { source_.SetScreen(kHeight, {1.0f, 1.0f}); }

  // Hands over the events in order, expecting the source to claim each one, then polls once for
  // all they turned into. The source lives as long as the test, so keys and pointers still held
  // carry over into the next call.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& event : events) {
      EXPECT_TRUE(source_.Handle(event));
    }
    std::vector<InputEvent> out;
    source_.Poll(1, out);
    return out;
  }
  static std::vector<InputEvent::Type> Types(const std::vector<InputEvent>& events) {
    std::vector<InputEvent::Type> types;
    for (const InputEvent& event : events) {
      types.push_back(event.type);
    }
    return types;
  }

  SdlInputSource source_;
};

using T = InputEvent::Type;

// A press 900 down from the top is 960 - 900 = 60 up from the bottom, and the lift at 860 is at
// 100.
TEST_F(SdlInputSourceTest, MousePressMovesAndLiftsInBottomLeftPixels) {
  const std::vector<InputEvent> events =
      Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 900), Mouse(SDL_MOUSEMOTION, 130, 860),
            Mouse(SDL_MOUSEBUTTONUP, 130, 860)});
  // This must stop the test on a mismatch, since the lines below index into the events.
  ASSERT_EQ(Types(events), (std::vector<T>{T::PointerDown, T::PointerMove, T::PointerUp}));
  EXPECT_EQ(events[0].position, glm::vec2(100, kHeight - 900));
  EXPECT_EQ(events[2].position, glm::vec2(130, kHeight - 860));
}

// Both the point and the height double: x is 100 * 2 = 200 and y is 1920 - 1800 = 120.
TEST_F(SdlInputSourceTest, DenseScreensScaleWindowPointsToPixels) {
  source_.SetScreen(2 * kHeight, {2.0f, 2.0f});
  const std::vector<InputEvent> events = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 900)});
  EXPECT_EQ(events[0].position, glm::vec2(200, 2 * kHeight - 1800));
}

// The mouse presses first; the finger and Space join while it is held, then all three let go in
// turn. Downs and ups are counted instead of comparing the whole list, because Space also adds key
// events of its own.
TEST_F(SdlInputSourceTest, MouseFingerAndSpaceShareOnePointerThatLiftsWithTheLast) {
  const std::vector<InputEvent> events =
      Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 7),
            KeyEvent(SDL_KEYDOWN, SDLK_SPACE), Mouse(SDL_MOUSEBUTTONUP, 10, 10),
            Finger(SDL_FINGERUP, 7), KeyEvent(SDL_KEYUP, SDLK_SPACE)});
  int downs = 0;
  int ups = 0;
  for (const InputEvent& event : events) {
    downs += event.type == T::PointerDown ? 1 : 0;
    ups += event.type == T::PointerUp ? 1 : 0;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(events.back().type, T::PointerUp) << "only when Space, the last holder, lets go";
}

// The second finger comes, lifts and even moves while the first is down, and none of it may show:
// its lift must not end the first finger's press.
TEST_F(SdlInputSourceTest, OnlyTheFirstFingerIsThePointer) {
  const std::vector<InputEvent> events =
      Feed({Finger(SDL_FINGERDOWN, 1), Finger(SDL_FINGERDOWN, 2), Finger(SDL_FINGERUP, 2),
            Finger(SDL_FINGERMOTION, 2), Finger(SDL_FINGERUP, 1)});
  EXPECT_EQ(Types(events), (std::vector<T>{T::PointerDown, T::PointerUp}));
}

TEST_F(SdlInputSourceTest, MouseEventsMadeFromTouchesAreIgnored) {
  // SDL can make mouse events out of touches and marks them with this id. Taking them as well
  // would report one touch twice, once as a finger and once as a mouse.
  SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(Feed({fromTouch}).empty());
}

// A mouse move with no button held still reports where the pointer is, and Space then presses
// there, at 960 - 500 = 460 from the bottom. Each key event comes before the pointer event it
// causes.
TEST_F(SdlInputSourceTest, SpaceHeldIsAFingerHeldWhereThePointerIs) {
  const std::vector<InputEvent> events =
      Feed({Mouse(SDL_MOUSEMOTION, 200, 500), KeyEvent(SDL_KEYDOWN, SDLK_SPACE),
            KeyEvent(SDL_KEYUP, SDLK_SPACE)});
  ASSERT_EQ(Types(events),
            (std::vector<T>{T::PointerMove, T::KeyDown, T::PointerDown, T::KeyUp, T::PointerUp}));
  EXPECT_EQ(events[2].position, glm::vec2(200, kHeight - 500));
}

// Three of the four events change a direction that is still held: up, then up and right scaled to
// length one (0.7071 each), then right alone. Letting go of the last key gives ReleaseAxes, not a
// SetAxes of zero.
TEST_F(SdlInputSourceTest, ArrowsSteerDirectlyAndLetGoWhenReleased) {
  const std::vector<InputEvent> events =
      Feed({KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyEvent(SDL_KEYDOWN, SDLK_RIGHT),
            KeyEvent(SDL_KEYUP, SDLK_UP), KeyEvent(SDL_KEYUP, SDLK_RIGHT)});
  std::vector<glm::vec2> axes;
  for (const InputEvent& event : events) {
    if (event.type == T::SetAxes) {
      axes.push_back(event.axes);
    }
  }
  ASSERT_EQ(axes.size(), 3u);
  EXPECT_EQ(axes[0], glm::vec2(0, 1));
  EXPECT_NEAR(axes[1].x, 0.7071f, 1e-3f);
  EXPECT_NEAR(axes[1].y, 0.7071f, 1e-3f);
  EXPECT_EQ(axes[2], glm::vec2(1, 0));
  EXPECT_EQ(events.back().type, T::ReleaseAxes);
}

TEST_F(SdlInputSourceTest, SKeepsItsOwnMeaningAndSteersOnlyWhenLettersAreAskedFor) {
  // S is let go again within this feed, so the press after the steering keys change is a fresh
  // one.
  const std::vector<InputEvent> plain =
      Feed({KeyEvent(SDL_KEYDOWN, SDLK_s), KeyEvent(SDL_KEYUP, SDLK_s)});
  ASSERT_EQ(Types(plain), (std::vector<T>{T::KeyDown, T::KeyUp}));
  EXPECT_EQ(plain[0].key, Key::S);

  source_.SetSteeringKeys(true, true);
  const std::vector<InputEvent> steering = Feed({KeyEvent(SDL_KEYDOWN, SDLK_s)});
  ASSERT_EQ(Types(steering), (std::vector<T>{T::KeyDown, T::SetAxes}));
  EXPECT_EQ(steering[0].key, Key::S);
  EXPECT_EQ(steering[1].axes, glm::vec2(0, -1));
}

// Handle still claims a repeat and a key with no meaning here, as Feed expects, though neither
// adds an event. A quit is not claimed, which leaves it to the caller.
TEST_F(SdlInputSourceTest, KeyRepeatsAndUnknownKeysAddNothing) {
  EXPECT_TRUE(Feed({KeyEvent(SDL_KEYDOWN, SDLK_UP, 1), KeyEvent(SDL_KEYDOWN, SDLK_q)}).empty());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(source_.Handle(quit));
}

TEST(KeyFromSdlTest, MapsTheKeysTheGameReads) {
  EXPECT_EQ(KeyFromSdl(SDLK_ESCAPE), Key::Escape);
  EXPECT_EQ(KeyFromSdl(SDLK_F1), Key::F1);
  EXPECT_EQ(KeyFromSdl(SDLK_F11), Key::F11);
  EXPECT_EQ(KeyFromSdl(SDLK_RETURN), Key::Return);
  // A key with no mapping gives a result that tests false.
  EXPECT_FALSE(KeyFromSdl(SDLK_z));
}

}  // namespace
}  // namespace bonk::test
