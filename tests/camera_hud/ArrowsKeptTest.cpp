// The arrows remember what they last did: a hidden arrow is left alone while its enemy stays
// out of the picture, and a turn is worked out without asking the holder each time. Neither
// may show on screen: an arrow must come back when its enemy lives again, new arrows must not
// inherit old ones' state, and the turn must be the one SetRotation gives, to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "camera_hud/DirectionArrows.h"
#include "enemies/EnemyScene.h"
#include "platform/math/Rotation.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

namespace bonk::test {
namespace {

constexpr glm::vec3 kEast{1.0f, 0.0f, 0.0f};
// Off to the enemies' west looking east past them: both are off one side of the screen.
constexpr glm::vec3 kWestOf = EnemySceneTest::kCentre + glm::vec3(-6.0f, 1.0f, -12.0f);

bool SameBits(const glm::quat& a, const glm::quat& b) {
  return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

class ArrowsKeptTest : public EnemySceneTest {
 protected:
  ArrowsKeptTest() { Screen::SetSize(1080, 1920); }
  ~ArrowsKeptTest() override { Screen::Reset(); }

  void StartLevel() {
    RegisterUiComponents(ComponentRegistry::Default());
    Build({LevelData{AIDifficulty::HarmLess, 0, 2}},
          {kCentre, kCentre + glm::vec3(1.5f, 0.0f, 0.0f)});
    Populate();
    holder = &world.CreateObject("Arrows");
    arrowTemplate = &world.CreateObject("ArrowTemplate");
    arrowTemplate->AddComponent<RectTransform>();
    arrows = &holder->AddComponent<DirectionArrows>();
    arrows->cam = *camera;
    arrows->arrowPrefab = arrowTemplate->transform();
    arrows->offsetFromEdge = 50.0f;
    arrows->OnFirstFrame();
    arrows->ShowArrows(spawner->ais);
    ASSERT_EQ(arrows->arrows.size(), 2u);
    camera->transform().SetPositionAndRotation(kWestOf, LookRotation(kEast));
  }

  void Update() { arrows->CalculateArrowPositions(); }
  RectTransform& Arrow(int i) const { return *arrows->arrows[static_cast<std::size_t>(i)]; }
  bool Shown(int i) const { return Arrow(i).gameObject().ActiveSelf(); }

  GameObject* holder = nullptr;
  GameObject* arrowTemplate = nullptr;
  DirectionArrows* arrows = nullptr;
};

TEST_F(ArrowsKeptTest, AnArrowHiddenForADeadEnemyShowsAgainWhenItLivesAgain) {
  StartLevel();
  Update();
  ASSERT_TRUE(Shown(0));
  Enemy(0).Die();
  Update();
  Update();
  EXPECT_FALSE(Shown(0));
  Enemy(0).alive = true;
  Update();
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(1));
}

TEST_F(ArrowsKeptTest, NewArrowsForTheSameEnemiesAreHiddenAfresh) {
  StartLevel();
  Enemy(0).Die();
  Update();
  ASSERT_FALSE(Shown(0));
  // A new level's arrows are fresh copies of the template, shown until told otherwise.
  arrows->ShowArrows(spawner->ais);
  ASSERT_TRUE(Shown(0));
  Update();
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(1));
}

TEST_F(ArrowsKeptTest, NewArrowsCopiedHiddenShowForEnemiesOutOfView) {
  StartLevel();
  Update();
  ASSERT_TRUE(Shown(0));
  // Copies of a hidden template start hidden, where the old arrows were shown.
  arrowTemplate->SetActive(false);
  arrows->ShowArrows(spawner->ais);
  ASSERT_FALSE(Shown(0));
  Update();
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(1));
}

TEST_F(ArrowsKeptTest, AnArrowDestroyedWhileHiddenLeavesTheOthersWorking) {
  StartLevel();
  Enemy(0).Die();
  Update();
  world.DestroyImmediate(Arrow(0).gameObject());
  Enemy(0).alive = true;
  Update();
  EXPECT_EQ(arrows->arrows[0].Get(), nullptr);
  EXPECT_TRUE(Shown(1));
}

TEST_F(ArrowsKeptTest, ATurnedAndScaledHolderGivesTheTurnSetRotationGives) {
  StartLevel();
  holder->transform().SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
  holder->transform().SetLocalScale(glm::vec3(1.5f, 0.5f, 2.0f));
  Update();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Shown(i));
    const glm::quat kept = Arrow(i).transform().LocalRotation();
    const glm::vec2 place = Arrow(i).anchoredPosition;
    // Outside a pass the arrow is turned through SetRotation itself.
    const glm::vec3 screen = camera->WorldToScreenPoint(Enemy(i).transform().Position());
    Arrow(i).transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    arrows->PlaceArrow(Arrow(i), screen);
    EXPECT_EQ(Arrow(i).anchoredPosition, place);
    EXPECT_TRUE(SameBits(Arrow(i).transform().LocalRotation(), kept));
  }
}

TEST_F(ArrowsKeptTest, AnArrowMovedUnderAnotherParentIsTurnedForThatParent) {
  StartLevel();
  GameObject& other = world.CreateObject("Other");
  other.transform().SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0, 0, 1)));
  Arrow(0).transform().SetParent(&other.transform(), false);
  Update();
  ASSERT_TRUE(Shown(0));
  const glm::quat kept = Arrow(0).transform().LocalRotation();
  arrows->PlaceArrow(Arrow(0), camera->WorldToScreenPoint(Enemy(0).transform().Position()));
  EXPECT_TRUE(SameBits(Arrow(0).transform().LocalRotation(), kept));
}

}  // namespace
}  // namespace bonk::test
