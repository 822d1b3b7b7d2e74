// The off-screen arrows over real enemies in the arena: an arrow shows at the screen edge on
// the enemy's side while the enemy is out of view, hides while it is in view, comes back as
// soon as it leaves again, follows it, and hides for good once the enemy dies or is gone.
#include <gtest/gtest.h>

#include "camera_hud/DirectionArrows.h"
#include "enemies/EnemyScene.h"
#include "platform/math/Rotation.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace bonk::test {
namespace {

constexpr glm::vec3 kNorth{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kEast{1.0f, 0.0f, 0.0f};
constexpr float kEdge = 50.0f;
// Between the two enemies and behind them, and off to their west looking east past them.
constexpr glm::vec3 kFront = EnemySceneTest::kCentre + glm::vec3(0.75f, 1.0f, -12.0f);
constexpr glm::vec3 kWestOf = EnemySceneTest::kCentre + glm::vec3(-6.0f, 1.0f, -12.0f);

class ArrowsArenaTest : public EnemySceneTest {
 protected:
  ArrowsArenaTest() { Screen::SetSize(1080, 1920); }
  ~ArrowsArenaTest() override { Screen::Reset(); }

  // Two enemies side by side ahead of a camera that looks north at them.
  void StartLevel() {
    // The arrows are copies of a UI template.
    RegisterUiComponents(ComponentRegistry::Default());
    Build({LevelData{AIDifficulty::HarmLess, 0, 2}},
          {kCentre, kCentre + glm::vec3(1.5f, 0.0f, 0.0f)});
    Populate();
    GameObject& holder = world.CreateObject("Arrows");
    GameObject& arrowTemplate = world.CreateObject("ArrowTemplate");
    arrowTemplate.AddComponent<RectTransform>();
    arrows = &holder.AddComponent<DirectionArrows>();
    arrows->cam = *camera;
    arrows->arrowPrefab = arrowTemplate.transform();
    arrows->offsetFromEdge = kEdge;
    arrows->OnFirstFrame();
    arrows->ShowArrows(spawner->ais);
    ASSERT_EQ(arrows->arrows.size(), 2u);
    LookFrom(kFront, kNorth);
  }

  void LookFrom(const glm::vec3& at, const glm::vec3& forward) {
    camera->transform().SetPositionAndRotation(at, LookRotation(forward));
  }
  // One frame of the arrows.
  void Update() { arrows->CalculateArrowPositions(); }
  RectTransform& Arrow(int i) const { return *arrows->arrows[static_cast<std::size_t>(i)]; }
  bool Shown(int i) const { return Arrow(i).gameObject().ActiveSelf(); }
  float ScreenX(int i) const {
    return camera->WorldToScreenPoint(Enemy(i).transform().Position()).x;
  }

  DirectionArrows* arrows = nullptr;
};

TEST_F(ArrowsArenaTest, AnArrowHidesInViewAndShowsAtTheEdgeOnTheEnemysSideOutOfIt) {
  StartLevel();
  Update();
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));

  // Looking east past them, both enemies are off one side of the screen.
  LookFrom(kWestOf, kEast);
  Update();
  ASSERT_TRUE(Shown(0));
  ASSERT_TRUE(Shown(1));
  const float side = ScreenX(0) < 540.0f ? kEdge : 1080.0f - kEdge;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Arrow(i).anchoredPosition.x, side);
    EXPECT_GE(Arrow(i).anchoredPosition.y, kEdge);
    EXPECT_LE(Arrow(i).anchoredPosition.y, 1920.0f - kEdge);
  }

  // Back in view: hidden again, and out of it once more: shown again.
  LookFrom(kFront, kNorth);
  Update();
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  LookFrom(kWestOf, kEast);
  Update();
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(1));
}

TEST_F(ArrowsArenaTest, AnArrowFollowsItsEnemyAndStaysPutWhileNothingMoves) {
  StartLevel();
  LookFrom(kWestOf, kEast);
  Update();
  ASSERT_TRUE(Shown(0));
  const glm::vec2 place = Arrow(0).anchoredPosition;
  const glm::quat turn = Arrow(0).transform().Rotation();
  Update();
  EXPECT_EQ(Arrow(0).anchoredPosition, place);
  EXPECT_EQ(Arrow(0).transform().Rotation(), turn);

  // Walked round to the camera's other side, the arrow moves and turns with it.
  Place(Enemy(0), kCentre + glm::vec3(3.0f, 0.0f, -20.0f));
  Update();
  ASSERT_TRUE(Shown(0));
  EXPECT_NE(Arrow(0).anchoredPosition, place);
  EXPECT_NE(Arrow(0).transform().Rotation(), turn);
  // The other enemy did not move, and neither did its arrow's place on the edge.
  EXPECT_EQ(Arrow(1).anchoredPosition.x, place.x);
}

TEST_F(ArrowsArenaTest, ADeadOrVanishedEnemysArrowHidesEvenOffScreen) {
  StartLevel();
  LookFrom(kWestOf, kEast);
  Update();
  ASSERT_TRUE(Shown(0));
  ASSERT_TRUE(Shown(1));

  Enemy(0).Die();
  Update();
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(1));

  world.DestroyImmediate(Enemy(1).gameObject());
  Update();
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
}

}  // namespace
}  // namespace bonk::test
