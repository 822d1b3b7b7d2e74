// The debug view over an offscreen picture: F1 opens and closes it; closed it runs no gizmo
// hook and leaves the picture alone; open it draws the gizmo hooks' lines in the 3D view and
// its window over the game. Also which events it keeps from the game.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "OffscreenGl.h"
#include "TestGadget.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/debug/DebugView.h"
#include "platform/window/debug/EventCapture.h"
#include "platform/window/debug/GizmoLines.h"

namespace bonk::test {
namespace {

// The line's ends are shared by the hook that draws it and by ShowsLine, which searches for it
// around the projected middle, (0, -1, 0). Moving the line moves both, but it has to stay clear of
// the view's window.
const glm::vec3 kLineFrom{-1.0f, -1.0f, 0.0f};
const glm::vec3 kLineTo{1.0f, -1.0f, 0.0f};
// The same red as the hook's SetColor call, in bytes instead of shares of one; the two have to be
// changed together.
const glm::u8vec4 kLineColour{255, 0, 0, 255};

// Counts its gizmo hook's calls and draws one red line low in the camera's view, below where
// the view's window opens.
class GizmoCounter final : public Component {
 public:
  int calls = 0;
  void OnDrawGizmos(Gizmos& gizmos) override {
    ++calls;
    gizmos.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    gizmos.DrawLine(kLineFrom, kLineTo);
  }
};

SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// The position is filled in only for button and finger presses and releases. For other types it is
// ignored and all but the type stays zero, so the cases with moves, keys and the wheel depend on
// the input state alone.
SDL_Event PointerEvent(Uint32 type, glm::vec2 at) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
  } else if (type == SDL_FINGERDOWN || type == SDL_FINGERUP) {
    // Fingers come in shares of the window's size; these tests use 200 x 400.
    event.tfinger.x = at.x / 200.0f;
    event.tfinger.y = at.y / 400.0f;
  }
  return event;
}

// Compares every byte with no tolerance, so a single changed pixel makes the pictures differ.
bool SamePicture(const Picture& a, const Picture& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

class DebugViewTest : public OffscreenGlTest {
 protected:
  void SetUp() override {
    OffscreenGlTest::SetUp();
    // A skip in the base class does not end this function. Without this return the members below
    // would be built on a context that may not exist.
    if (IsSkipped()) {
      return;
    }
    world_.emplace();
    camera_ = &AddTestCamera(*world_);
    counter_ = &world_->CreateObject("Marker").AddComponent<GizmoCounter>();
    // Remembered so that tests can tell an untouched pixel from one the view has drawn on.
    background_ = ClearColorOf(world_->GetSystem<GlRenderer>());
    view_.emplace(*context_, *world_);
  }
  void TearDown() override {
    // The view refers to the world and the context, so it goes first and the base class's part
    // last. Resetting an empty optional does nothing, so this also works after a skipped set-up.
    view_.reset();
    world_.reset();
    OffscreenGlTest::TearDown();
  }

  // One frame of the window loop: the world's frame, then the view over it.
  Picture Frame() {
    // The view draws over what the world's frame rendered, so the order of these calls decides
    // what the captured picture shows.
    world_->Tick(1.0f / 60.0f);
    view_->Draw();
    return Capture();
  }
  // The picture to compare against: the same step of the world without the view's Draw. It also
  // advances time by a frame, so comparisons rely on a scene that does not change between ticks.
  Picture WorldOnly() {
    world_->Tick(1.0f / 60.0f);
    return Capture();
  }

  // Whether the gizmo line's colour is at or next to the pixel its middle projects to.
  bool ShowsLine(const Picture& picture) const {
    const glm::ivec2 at = PixelOf(*camera_, (kLineFrom + kLineTo) * 0.5f, picture);
    // Searches two rows up and down from the projected pixel, because rounding can put a
    // horizontal line a row or so away from it.
    for (int dy = -2; dy <= 2; ++dy) {
      // Keeps the search inside the picture when the projected pixel lies near its top or bottom
      // edge.
      const int y = std::clamp(at.y + dy, 0, picture.height - 1);
      if (Near(picture.At(at.x, y), kLineColour, 40)) {
        return true;
      }
    }
    return false;
  }

  // Optional because world and view can only be built once the base class has set up the context.
  std::optional<World> world_;
  std::optional<DebugView> view_;
  // These two point into the world and are valid only between SetUp and TearDown.
  Camera* camera_ = nullptr;
  GizmoCounter* counter_ = nullptr;
  glm::u8vec4 background_{0};
};

TEST_F(DebugViewTest, ClosedItRunsNoGizmoHookAndDrawsNothing) {
  ASSERT_FALSE(view_->IsOpen());
  const Picture world = WorldOnly();
  const Picture withView = Frame();
  EXPECT_TRUE(SamePicture(world, withView));
  EXPECT_EQ(counter_->calls, 0);
  EXPECT_EQ(view_->GizmoLineCount(), 0u);
}

TEST_F(DebugViewTest, OpenItDrawsTheGizmoLinesAndItsWindow) {
  EXPECT_TRUE(view_->Handle(KeyDown(SDLK_F1)));
  ASSERT_TRUE(view_->IsOpen()) << "ImGui did not start on this context";
  view_->Inspector().Select(&camera_->gameObject());
  const Picture world = WorldOnly();
  // Shows that the red pixel is not part of the scene itself; otherwise finding it later would
  // prove nothing.
  ASSERT_FALSE(ShowsLine(world));
  const Picture picture = Frame();
  Keep(picture, "debug_view_open");
  // Two ticks have run but only one Draw, so a single call shows that the hook belongs to the
  // view's drawing and not to the world's frame.
  EXPECT_EQ(counter_->calls, 1);
  EXPECT_EQ(view_->GizmoLineCount(), 1u);
  EXPECT_TRUE(ShowsLine(picture));
  // The window opens in the top-left part of the screen.
  EXPECT_FALSE(Near(picture.At(kWidth / 3, kHeight / 4), background_));
  // The same pixel is plain background without the view, so the difference above comes from the
  // window.
  EXPECT_TRUE(Near(world.At(kWidth / 3, kHeight / 4), background_));
}

TEST_F(DebugViewTest, EveryKindOfFieldGetsItsEditor) {
  GameObject& object = world_->CreateObject("Gadget");
  object.AddComponent<Gadget>().target = camera_->transform();
  view_->Handle(KeyDown(SDLK_F1));
  ASSERT_TRUE(view_->IsOpen());
  view_->Inspector().Select(&object);
  // An editor that took a row's value for another type would throw here.
  EXPECT_NO_THROW(Frame());
  // A second frame runs the editors again, now with the state ImGui kept from the first.
  EXPECT_NO_THROW(Frame());
}

TEST_F(DebugViewTest, PressesOnItsWindowAreItsOwnAndTheRestReachTheGame) {
  const SDL_Event onWindow = PointerEvent(SDL_MOUSEBUTTONDOWN, {kWidth / 3.0f, kHeight / 4.0f});
  const SDL_Event below = PointerEvent(SDL_MOUSEBUTTONDOWN, {kWidth / 2.0f, kHeight - 20.0f});
  EXPECT_FALSE(view_->Handle(onWindow)) << "closed, every press is the game's";
  view_->Handle(KeyDown(SDLK_F1));
  ASSERT_TRUE(view_->IsOpen());
  // Draws the window once, so that it has a place on the screen to test the presses against.
  Frame();
  EXPECT_TRUE(view_->Handle(onWindow));
  EXPECT_FALSE(view_->Handle(below));
  // A release goes to the game even over the window. Otherwise a press that began in the game and
  // ended there would never be let go.
  EXPECT_FALSE(view_->Handle(PointerEvent(SDL_MOUSEBUTTONUP, {kWidth / 3.0f, kHeight / 4.0f})));
}

TEST_F(DebugViewTest, TheGizmoSwitchStopsTheHooks) {
  view_->Handle(KeyDown(SDLK_F1));
  ASSERT_TRUE(view_->IsOpen());
  view_->SetShowGizmos(false);
  const Picture picture = Frame();
  // The view is still open and has drawn a frame, so the switch alone keeps the hook from running.
  EXPECT_EQ(counter_->calls, 0);
  EXPECT_FALSE(ShowsLine(picture));
}

TEST_F(DebugViewTest, F1AgainClosesItAndKeyRepeatsDoNotToggle) {
  view_->Handle(KeyDown(SDLK_F1));
  Frame();
  ASSERT_EQ(counter_->calls, 1);
  // The repeat is still kept from the game, as the true result shows, but the view stays open.
  // Holding F1 down would otherwise make it flicker.
  EXPECT_TRUE(view_->Handle(KeyDown(SDLK_F1, true)));
  EXPECT_TRUE(view_->IsOpen());
  EXPECT_TRUE(view_->Handle(KeyDown(SDLK_F1)));
  EXPECT_FALSE(view_->IsOpen());

  const Picture world = WorldOnly();
  EXPECT_TRUE(SamePicture(world, Frame()));
  // Still the one call from the frame drawn while the view was open; the two frames after closing
  // added none.
  EXPECT_EQ(counter_->calls, 1);
  EXPECT_FALSE(view_->Handle(KeyDown(SDLK_SPACE))) << "closed, the game gets every key";
}

TEST(DebugViewEvents, PressesOnItsWindowAndWantedMovesAndKeysAreKeptReleasesNever) {
  ViewInputState state;
  state.windowMin = {10.0f, 10.0f};
  state.windowMax = {110.0f, 60.0f};
  // Has to match the size PointerEvent divides by. A finger at (50, 30) is sent as (0.25, 0.075)
  // and falls inside the window only when scaled back by 200 x 400.
  state.screenSize = {200.0f, 400.0f};
  const glm::vec2 inside{50.0f, 30.0f};
  const glm::vec2 outside{50.0f, 300.0f};

  struct Case {
    std::string what;
    Uint32 type;
    glm::vec2 at;
    bool pointerWanted;
    bool keysWanted;
    bool popupOpen;
    bool kept;
  };
  // Presses are decided by position or an open drop-down list, not by pointerWanted, which can lag
  // behind the pointer. Moves and the wheel follow pointerWanted, key presses and text follow
  // keysWanted. Releases, window events and quitting pass through even with all three flags set.
  const std::vector<Case> cases = {
      {"a click on the window", SDL_MOUSEBUTTONDOWN, inside, true, false, false, true},
      {"a click on the window before ImGui saw the pointer arrive", SDL_MOUSEBUTTONDOWN, inside,
       false, false, false, true},
      {"a click beside the window while ImGui still thinks it hovers", SDL_MOUSEBUTTONDOWN, outside,
       true, false, false, false},
      {"a click anywhere while a drop-down list is open", SDL_MOUSEBUTTONDOWN, outside, false,
       false, true, true},
      {"a finger on the window", SDL_FINGERDOWN, inside, false, false, false, true},
      {"a finger beside the window", SDL_FINGERDOWN, outside, true, false, false, false},
      {"a move ImGui wants", SDL_MOUSEMOTION, inside, true, false, false, true},
      {"a move ImGui does not want", SDL_MOUSEMOTION, inside, false, false, false, false},
      {"the wheel over the window", SDL_MOUSEWHEEL, inside, true, false, false, true},
      {"a finger's move ImGui wants", SDL_FINGERMOTION, inside, true, false, false, true},
      {"a release on the window", SDL_MOUSEBUTTONUP, inside, true, true, true, false},
      {"a finger lifted on the window", SDL_FINGERUP, inside, true, true, true, false},
      {"a key typed into a field", SDL_KEYDOWN, inside, false, true, false, true},
      {"a key with no field active", SDL_KEYDOWN, inside, true, false, false, false},
      {"text typed into a field", SDL_TEXTINPUT, inside, false, true, false, true},
      {"a key let go", SDL_KEYUP, inside, true, true, false, false},
      {"a window event", SDL_WINDOWEVENT, inside, true, true, true, false},
      {"quitting", SDL_QUIT, inside, true, true, true, false},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.what);
    state.pointerWanted = item.pointerWanted;
    state.keysWanted = item.keysWanted;
    state.popupOpen = item.popupOpen;
    EXPECT_EQ(CapturesEvent(PointerEvent(item.type, item.at), state), item.kept);
  }
}

TEST(GizmoLinesTest, ShapesBecomeLinesOnTheirOutlines) {
  GizmoLines lines;
  lines.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  const glm::vec3 center{1.0f, 2.0f, 3.0f};
  lines.DrawWireSphere(center, 2.0f);
  const std::size_t sphereLines = lines.Lines().size();
  // The sphere is drawn as three circles of kCircleSegments lines each.
  EXPECT_EQ(sphereLines, 3u * GizmoLines::kCircleSegments);
  for (const GizmoLine& line : lines.Lines()) {
    EXPECT_NEAR(glm::distance(line.from, center), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(line.to, center), 2.0f, 1e-4f);
    EXPECT_EQ(line.color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  }

  // Without this the sphere's lines would be counted and checked as edges of the cube.
  lines.Clear();
  lines.DrawWireCube(center, {2.0f, 4.0f, 6.0f});
  ASSERT_EQ(lines.Lines().size(), 12u);
  for (const GizmoLine& line : lines.Lines()) {
    // The size is the full extent, so (2, 4, 6) puts the corners at 1, 2 and 3 from the center.
    // Taking absolute values folds all eight corners onto (1, 2, 3), and such small whole numbers
    // compare exactly.
    const glm::vec3 from = glm::abs(line.from - center);
    const glm::vec3 to = glm::abs(line.to - center);
    EXPECT_EQ(from, glm::vec3(1.0f, 2.0f, 3.0f)) << "an edge starts at a corner";
    EXPECT_EQ(to, glm::vec3(1.0f, 2.0f, 3.0f)) << "an edge ends at a corner";
    // Each edge runs along one axis only.
    const glm::vec3 along = glm::abs(line.to - line.from);
    // Two corners could also be joined by a diagonal, which would change two or three axes, or be
    // the same corner, which would change none. Only a true edge gives one.
    const int axes = (along.x > 0.0f ? 1 : 0) + (along.y > 0.0f ? 1 : 0) + (along.z > 0.0f ? 1 : 0);
    EXPECT_EQ(axes, 1);
  }
}

}  // namespace
}  // namespace bonk::test
