// The off-screen arrows at 1080 x 1920 and the HUD's level bar over a level's deaths.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "camera_hud/DirectionArrows.h"
#include "camera_hud/GamePlayScreen.h"
#include "enemies/AISpawner.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace bonk {
namespace {

// Checks arrow placement and the level bar without enemies or a camera: screen points go straight
// into PlaceArrow, and deaths are played by invoking AISpawner::OnAiGetKilled with the number
// remaining. Screen size and that event are static, so each fixture sets up the one it uses and
// resets it after destroying its objects. In a case, screen is the enemy's point, anchored the
// arrow's place, and tilt and zTurn are rounded degrees.
struct ArrowCase {
  glm::vec2 screen;
  glm::vec2 anchored;
  float tilt;
  float zTurn;
};

class ArrowTableTest : public ::testing::TestWithParam<ArrowCase> {
 protected:
  ArrowTableTest() { Screen::SetSize(1080, 1920); }
  ~ArrowTableTest() override {
    // The world member outlives this destructor's body, so without this call its objects would be
    // destroyed only after the screen size was reset.
    world.DestroyAllObjects();
    Screen::Reset();
  }
  World world;
};

TEST_P(ArrowTableTest, AnEnemyAtDepthTwentyGetsItsEdgePlaceAndTurn) {
  GameObject& holder = world.CreateObject("Arrows");
  DirectionArrows& arrows = holder.AddComponent<DirectionArrows>();
  arrows.offsetFromEdge = 50.0f;
  arrows.OnFirstFrame();
  RectTransform& arrow =
      world.CreateObject("Arrow", &holder.transform()).AddComponent<RectTransform>();
  const ArrowCase c = GetParam();
  // Each coordinate is clamped to 50 from the edges: x 1500 becomes 1080 - 50 = 1030, and y 2500
  // becomes 1920 - 50 = 1870.
  arrows.PlaceArrow(arrow, glm::vec3(c.screen, 20.0f));
  EXPECT_EQ(arrow.anchoredPosition, c.anchored);
  // The tilt comes from the clamped place, not the enemy's point. On the right half it falls from
  // 45 at the bottom to -45 at the top: at y 1870, 45 - 90 * 1870 / 1920 is about -43.
  EXPECT_EQ(std::round(arrows.CalculateNewRotationFromPos(glm::vec3(c.anchored, 0.0f))), c.tilt);
  const glm::vec3 euler = glm::degrees(glm::eulerAngles(arrow.transform().Rotation()));
  EXPECT_EQ(std::round(euler.z), c.zTurn);
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Corners, ArrowTableTest,
                         ::testing::Values(ArrowCase{{1500, 960}, {1030, 960}, 0, 89},
                                           ArrowCase{{-400, 960}, {50, 960}, 0, -87},
                                           ArrowCase{{900, 2500}, {900, 1870}, -43, 131},
                                           ArrowCase{{300, -200}, {300, 50}, -43, 129}));

TEST_F(ArrowTableTest, HalfTheWidthCountsAsTheLeftHalf) {
  DirectionArrows& arrows = world.CreateObject("Arrows").AddComponent<DirectionArrows>();
  EXPECT_FLOAT_EQ(arrows.CalculateNewRotationFromPos({540, 0, 0}), -45.0f);
  EXPECT_FLOAT_EQ(arrows.CalculateNewRotationFromPos({541, 0, 0}), 45.0f);
  EXPECT_FLOAT_EQ(arrows.CalculateNewRotationFromPos({541, 1920, 0}), -45.0f);
}

class HudBarTest : public ::testing::Test {
 protected:
  HudBarTest() {
    AISpawner::ResetStaticState();
    GameObject& object = world.CreateObject("GamePlay");
    // Inactive while the fields are filled in; each test switches the screen on itself.
    object.SetActive(false);
    hud = &object.AddComponent<GamePlayScreen>();
    hud->remainingAI = world.CreateObject("Left", &object.transform()).AddComponent<Label>();
    hud->fillImage = world.CreateObject("Bar", &object.transform()).AddComponent<Image>();
    hud->nLvlHighlight = world.CreateObject("Highlight", &object.transform()).AddComponent<Image>();
    hud->nLvlHighlight->gameObject().SetActive(false);
    hud->totalPlayer = 4.0f;
  }
  ~HudBarTest() override {
    world.DestroyAllObjects();
    AISpawner::ResetStaticState();
  }
  World world;
  GamePlayScreen* hud = nullptr;
};

TEST_F(HudBarTest, FourDeathsFillTheBarByQuartersAndLightTheNextLevel) {
  hud->gameObject().SetActive(true);
  const float fills[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int remaining = 3; remaining >= 0; --remaining) {
    EXPECT_FALSE(hud->nLvlHighlight->gameObject().ActiveSelf());
    AISpawner::OnAiGetKilled.Invoke(remaining);
    // The fill is the dead share of totalPlayer: with 3 of 4 remaining, (4 - 3) / 4 = 0.25.
    EXPECT_FLOAT_EQ(hud->fillImage->FillAmount(), fills[3 - remaining]);
    EXPECT_EQ(hud->remainingAI->text, std::to_string(remaining));
  }
  EXPECT_TRUE(hud->nLvlHighlight->gameObject().ActiveSelf());
}

TEST_F(HudBarTest, AHiddenScreenHearsNoDeath) {
  hud->gameObject().SetActive(true);
  AISpawner::OnAiGetKilled.Invoke(3);
  hud->gameObject().SetActive(false);
  AISpawner::OnAiGetKilled.Invoke(2);
  EXPECT_EQ(hud->remainingAI->text, "3");
  hud->gameObject().SetActive(true);
  AISpawner::OnAiGetKilled.Invoke(1);
  // Two deaths were heard, yet the bar shows three quarters, because the fill is worked out from
  // the number remaining and not added up per event. The single listener shows that switching the
  // screen back on does not subscribe it twice.
  EXPECT_FLOAT_EQ(hud->fillImage->FillAmount(), 0.75f);
  EXPECT_EQ(AISpawner::OnAiGetKilled.ListenerCount(), 1u);
}

}  // namespace
}  // namespace bonk
