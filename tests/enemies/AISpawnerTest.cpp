// Level population from the level records: which record, how many enemies, their names,
// parts and difficulties, the death count, starting and reviving them, and broken records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "EnemyScene.h"
#include "platform/anim/Animation.h"
#include "platform/core/Gizmos.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneLoader.h"
#include "player/AnimationManager.h"
#include "player/ObjectScaler.h"
#include "player/PlayerDeath.h"
#include "shop/ShopDisplay.h"

namespace bonk::test {
namespace {

// Populates arenas from level records and checks the enemies that come out, the count announced as
// they die, and the errors raised for records that cannot be met. The stored level number picks a
// record, and the first world tick creates the enemies, so a test sets the number and alters the
// spawner before that tick. Populating fills the spawner's enemy list, which later tests use to
// kill, start or revive enemies. The announced list gathers one count for populating and one for
// each death. The last test loads a spawner from scene text instead and never ticks it.
LevelData Level(AIDifficulty difficulty, int totalDifficult, int totalAI) {
  LevelData level;
  level.difficulty = difficulty;
  level.totalDifficult = totalDifficult;
  level.totalAI = totalAI;
  return level;
}

// Spawn points three units apart in a row across the arena's middle.
std::vector<glm::vec3> Row(int count) {
  // The row starts at kCentre and runs towards positive x, so Row(3) gives x offsets 0, 3 and 6. A
  // count of zero gives an empty list.
  std::vector<glm::vec3> points;
  for (int i = 0; i < count; ++i) {
    points.push_back(EnemySceneTest::kCentre + glm::vec3(3.0f * static_cast<float>(i), 0.0f, 0.0f));
  }
  return points;
}

class AISpawnerTest : public EnemySceneTest {
 protected:
  // The number counts records from zero and must be stored before the first tick, when the spawner
  // chooses its record.
  void StoreLevel(int level) { Prefs::SetInt("levelDisplay", level); }

  // Reads through every reference in the list, so it may be called only while all the listed
  // enemies still exist.
  int CountOf(AIDifficulty difficulty) const {
    return static_cast<int>(
        std::count_if(spawner->ais.begin(), spawner->ais.end(),
                      [&](const Ref<AIController>& ai) { return ai->difficulty == difficulty; }));
  }
};

struct MixCase {
  const char* name;
  std::vector<LevelData> levels;
  // May lie outside the record list on purpose: too high a number selects the last record, a
  // negative one the first.
  int storedLevel;
  AIDifficulty difficulty;
  // This count and the next two add up to the six enemies in every case.
  int brutal;
  int mightKillYou;
  int harmless;
};

void PrintTo(const MixCase& c, std::ostream* out) {
  *out << c.name;
}

class AIDifficultyMixTest : public AISpawnerTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(AIDifficultyMixTest, GivesTheLevelsDifficultyToItsChosenEnemiesAndAMilderOneToTheRest) {
  const MixCase mix = GetParam();
  StoreLevel(mix.storedLevel);
  Build(mix.levels, Row(6));
  Populate();
  ASSERT_EQ(spawner->ais.size(), 6u);
  EXPECT_EQ(spawner->TotalAICount(), 6);
  EXPECT_EQ(spawner->difficulty, mix.difficulty);
  EXPECT_EQ(CountOf(AIDifficulty::Brutal), mix.brutal);
  EXPECT_EQ(CountOf(AIDifficulty::MightKillYou), mix.mightKillYou);
  EXPECT_EQ(CountOf(AIDifficulty::HarmLess), mix.harmless);
  // The drawn indices are exactly the enemies that got the level's difficulty.
  if (mix.difficulty != AIDifficulty::HarmLess && !spawner->aiArray.empty()) {
    for (int i = 0; i < 6; ++i) {
      const bool drawn =
          std::find(spawner->aiArray.begin(), spawner->aiArray.end(), i) != spawner->aiArray.end();
      EXPECT_EQ(Enemy(i).difficulty == mix.difficulty, drawn) << "enemy " << i;
    }
  }
}

// The two records differ only in difficulty, so the resulting mix tells which of them was used.
const std::vector<LevelData> kTwoLevels = {Level(AIDifficulty::Brutal, 2, 6),
                                           Level(AIDifficulty::MightKillYou, 2, 6)};

// The enemies that are not drawn get the next milder difficulty: a Brutal record with 2 of 6 gives
// 2 Brutal and 4 MightKillYou, a MightKillYou one 2 and 4 HarmLess. A Brutal record that draws
// nobody is the exception, since all 6 are then harmless and not MightKillYou. With two records,
// level 9 ends at index 1 and level -2 at index 0.
INSTANTIATE_TEST_SUITE_P(
    Records, AIDifficultyMixTest,
    ::testing::Values(
        MixCase{"BrutalRecord", kTwoLevels, 0, AIDifficulty::Brutal, 2, 4, 0},
        MixCase{"MightKillYouRecord", kTwoLevels, 1, AIDifficulty::MightKillYou, 0, 2, 4},
        MixCase{"LevelPastTheLastReplaysTheLast", kTwoLevels, 9, AIDifficulty::MightKillYou, 0, 2,
                4},
        MixCase{"NegativeLevelIsTheFirst", kTwoLevels, -2, AIDifficulty::Brutal, 2, 4, 0},
        MixCase{"BrutalWithNoDifficultEnemies",
                {Level(AIDifficulty::Brutal, 0, 6)},
                0,
                AIDifficulty::Brutal,
                0,
                0,
                6},
        MixCase{"EveryEnemyBrutal",
                {Level(AIDifficulty::Brutal, 6, 6)},
                0,
                AIDifficulty::Brutal,
                6,
                0,
                0},
        MixCase{"HarmlessRecord",
                {Level(AIDifficulty::HarmLess, 3, 6)},
                0,
                AIDifficulty::HarmLess,
                0,
                0,
                6}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

TEST_F(AISpawnerTest, CreatesNamedDressedStandingEnemiesAtTheSpawnPointsInOrder) {
  const std::vector<glm::vec3> points = Row(6);
  Build({Level(AIDifficulty::MightKillYou, 2, 6)}, points);
  Populate();
  ASSERT_EQ(spawner->ais.size(), 6u);
  EXPECT_EQ(spawner->AIS(), spawner->ais);
  EXPECT_EQ(spawner->totalAI, 6);
  // One announcement for the whole population, not one for each enemy created.
  EXPECT_EQ(announced, (std::vector<int>{6}));
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("enemy " + std::to_string(i));
    AIController& enemy = Enemy(i);
    GameObject& object = enemy.gameObject();
    EXPECT_EQ(object.Name(), "ai_" + std::to_string(i));
    EXPECT_EQ(object.transform().Parent(), enemyParent.Get());
    EXPECT_EQ(object.transform().Position(), points[static_cast<std::size_t>(i)]);
    // The glm constructor takes w first, so this is the identity rotation: the enemies are not
    // turned.
    EXPECT_EQ(object.transform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(enemy.papa.Get(), spawner.Get());

    // The model is a character other than the player's, at the enemy's origin.
    AnimationManager& clips = *enemy.anim;
    EXPECT_EQ(clips.gameObject().Name(), enemyCharacter->Name());
    EXPECT_EQ(clips.transform().Parent(), &object.transform());
    EXPECT_EQ(clips.transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(enemy.rendered.Get(),
              clips.gameObject().GetComponentInChildren<SkinnedMeshRenderer>());
    // The death component must point at the item this very enemy holds, because dying hides that
    // object.
    EXPECT_EQ(enemy.death->hammer.Get(), &clips.display->gameObject());
    // One random item in the hand, which does not collide.
    const auto shown =
        std::count_if(clips.display->data.begin(), clips.display->data.end(),
                      [](const GMCharacter& item) { return item.obj->ActiveSelf(); });
    // Counts the active items among all those the display can show. Which one it is stays random,
    // so only the number is checked.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(clips.display->gameObject().GetComponent<BoxCollider>()->IsEnabled());

    EXPECT_FALSE(enemy.move);
    EXPECT_FALSE(clips.anim->IsPlaying());
    EXPECT_TRUE(enemy.alive);
    // Keeps the new enemy from hunting until it has reached its first roam target.
    EXPECT_TRUE(enemy.first);
    EXPECT_EQ(enemy.points, 1);
    EXPECT_EQ(enemy.moveSpeed, AIController::normalMoveSpeed);
  }
  // They stand until the level starts.
  Frames(10);
  EXPECT_EQ(Enemy(3).transform().Position(), points[3]);
}

TEST_F(AISpawnerTest, EnemiesListedBeforeThePopulationAreDestroyedAtOnce) {
  Build({Level(AIDifficulty::HarmLess, 0, 2)}, Row(2));
  // Stands for an enemy already in the list when the level is populated.
  AIController& leftover = Instantiate(*enemyTemplate, &*enemyParent);
  // A Ref turns false once its object is destroyed, so it can be tested after the tick, when a
  // plain reference would dangle.
  const Ref<GameObject> leftoverObject = leftover.gameObject();
  spawner->ais.emplace_back(leftover);
  world.Tick(kFrame);
  EXPECT_FALSE(leftoverObject);
  // Two and not three: the leftover is dropped from the list as well as from the world, and
  // numbering starts again at ai_0.
  ASSERT_EQ(spawner->ais.size(), 2u);
  EXPECT_EQ(Enemy(0).gameObject().Name(), "ai_0");
}

TEST_F(AISpawnerTest, AnnouncesTheNumberOfEnemiesLeftFromNDownToZero) {
  Build({Level(AIDifficulty::HarmLess, 0, 4)}, Row(4));
  Populate();
  EXPECT_EQ(announced, (std::vector<int>{4}));
  // The enemies die out of list order, which shows that the announced number is a count of those
  // left and has nothing to do with an enemy's index.
  for (int i : {2, 0, 3, 1}) {
    Enemy(i).Die();
  }
  EXPECT_EQ(announced, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(spawner->totalAI, 0);
  // The size of the level stays at 4 while totalAI falls to 0. The win check needs this fixed
  // number after everyone has died.
  EXPECT_EQ(spawner->TotalAICount(), 4);
}

TEST_F(AISpawnerTest, APlayerSwingThatKillsEveryEnemyWinsTheLevel) {
  // Both enemies stand 2 ahead of the player and 0.7 to either side, so a single swing reaches the
  // two of them.
  Build({Level(AIDifficulty::HarmLess, 0, 2)},
        {kCentre + glm::vec3(-0.7f, 0.0f, 2.0f), kCentre + glm::vec3(0.7f, 0.0f, 2.0f)},
        kCentre + glm::vec3(0.0f, kPlayerHeight - kHeight, 0.0f));
  Populate();
  StartPlayWithStandingEnemies();
  Tap();
  // Waits for the swing to close as well as for the first death, so both kills and the points are
  // settled before they are read.
  RunUntil([this] { return !player->kill && !Enemy(0).alive; }, 1.0f);
  EXPECT_FALSE(Enemy(1).alive);
  // The player's own point plus one for each enemy: 1 + 2 = 3, the most this level can give.
  EXPECT_EQ(player->points, spawner->TotalAICount() + 1);
  EXPECT_TRUE(player->gameComplete);
  EXPECT_EQ(announced, (std::vector<int>{2, 1, 0}));
}

TEST_F(AISpawnerTest, StartingAndRevivalReachEveryEnemyButTheDeadStayWhereTheyFell) {
  Build({Level(AIDifficulty::HarmLess, 0, 3)}, Row(3));
  Populate();
  AIController& walker = Enemy(0);
  AIController& dead = Enemy(1);
  AIController& hunter = Enemy(2);
  dead.Die();
  const glm::vec3 deadAt = dead.transform().Position();
  const glm::vec3 walkerAt = walker.transform().Position();

  manager->StartGamePlay();
  EXPECT_TRUE(walker.move);
  // Starting play sets the flag on a dead enemy too. The corpse stays put regardless, and the
  // animation check shows that it does not begin to walk.
  EXPECT_TRUE(dead.move);
  EXPECT_TRUE(walker.anim->anim->IsPlaying("Walk"));
  EXPECT_FALSE(dead.anim->anim->IsPlaying());
  RunFor(0.5f);
  // Proves that the start took effect, so that the corpse's unchanged position means something.
  EXPECT_GT(glm::distance(walker.transform().Position(), walkerAt), 1.0f);
  EXPECT_EQ(dead.transform().Position(), deadAt);

  // Revival sends every enemy on a new roam; a hunt under way is kept.
  hunter.first = false;
  hunter.target = walker;
  hunter.SetIsMove(false);
  const glm::vec3 roamTarget = hunter.targetPosition;
  manager->RevivePlayer();
  EXPECT_TRUE(hunter.move);
  // Being back on a first roam keeps the hunter from taking up new prey, though the target it
  // already has is kept.
  EXPECT_TRUE(hunter.first);
  EXPECT_EQ(hunter.Target().Get(), &walker);
  EXPECT_NE(hunter.targetPosition, roamTarget);
  EXPECT_TRUE(hunter.anim->anim->IsPlaying("Walk"));
  EXPECT_TRUE(dead.move);
  RunFor(0.5f);
  EXPECT_EQ(dead.transform().Position(), deadAt);
}

struct BrokenCase {
  const char* name;
  std::vector<LevelData> levels;
  int spawnPoints;
  int storedLevel;
  // Only a part of the expected text, compared by substring, so the rest of the message may
  // change.
  const char* message;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

class AIBrokenRecordTest : public AISpawnerTest,
                           public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(AIBrokenRecordTest, FailsWithAClearErrorAndCreatesNoEnemy) {
  const BrokenCase broken = GetParam();
  StoreLevel(broken.storedLevel);
  Build(broken.levels, Row(broken.spawnPoints));
  try {
    // The error leaves the spawner through the tick itself. If none comes, FAIL ends the test
    // there, before the checks that follow.
    world.Tick(kFrame);
    FAIL() << "the level was built from a broken record";
  } catch (const std::runtime_error& error) {
    // The message must carry the object's path in the scene as well as the faulty field, so an
    // author can find the spawner.
    EXPECT_THAT(error.what(), ::testing::HasSubstr("/AISpawner"));
    EXPECT_THAT(error.what(), ::testing::HasSubstr(broken.message));
  }
  // The record is checked before anything is created. Even when some of the spawn points would
  // have done, no enemy is left half placed and no count is announced.
  EXPECT_EQ(enemyParent->ChildCount(), 0);
  EXPECT_TRUE(spawner->ais.empty());
  EXPECT_TRUE(announced.empty());
  // Play goes on without the enemies.
  EXPECT_NO_THROW(Frames(3));
}

// Level 4 with two records falls back to index 1, so the error names levels[1] and not levels[4].
// The case with the broken second record also shows that the index in the message is that of the
// chosen record. Needing exactly as many enemies as spawn points is allowed; 4 enemies for 3
// points is not.
INSTANTIATE_TEST_SUITE_P(
    Records, AIBrokenRecordTest,
    ::testing::Values(
        BrokenCase{"NoRecords", {}, 3, 0, "AISpawner.levels holds no level record"},
        BrokenCase{"MoreEnemiesThanSpawnPoints",
                   {Level(AIDifficulty::HarmLess, 0, 4)},
                   3,
                   0,
                   "levels[0] asks for 4 enemies; the spawner has 3 spawn points"},
        BrokenCase{"BrokenSecondRecord",
                   {Level(AIDifficulty::HarmLess, 0, 2), Level(AIDifficulty::Brutal, 1, 5)},
                   3,
                   1,
                   "levels[1] asks for 5 enemies"},
        BrokenCase{"BrokenLastRecordPastTheList",
                   {Level(AIDifficulty::HarmLess, 0, 2), Level(AIDifficulty::Brutal, 1, 5)},
                   3,
                   4,
                   "levels[1] asks for 5 enemies"},
        BrokenCase{"MoreDifficultThanEnemies",
                   {Level(AIDifficulty::Brutal, 4, 3)},
                   3,
                   0,
                   "levels[0] gives its difficulty to 4 enemies; the level has 3 enemies"},
        BrokenCase{"NegativeEnemyCount",
                   {Level(AIDifficulty::HarmLess, 0, -1)},
                   3,
                   0,
                   "asks for -1 enemies"},
        BrokenCase{"NegativeDifficultCount",
                   {Level(AIDifficulty::Brutal, -2, 3)},
                   3,
                   0,
                   "gives its difficulty to -2 enemies"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(AISpawnerTest, AnEmptySpawnPointOrTemplateIsNamed) {
  Build({Level(AIDifficulty::HarmLess, 0, 3)}, Row(3));
  // The middle point is emptied, so the index in the message has to be the real one. That no enemy
  // exists afterwards shows that all points are checked before ai_0 is created, although its own
  // point is fine.
  spawner->spawnPoints[1].Reset();
  EXPECT_THAT([this] { world.Tick(kFrame); },
              ::testing::ThrowsMessage<std::runtime_error>(
                  ::testing::HasSubstr("AISpawner.spawnPoints[1] is empty")));
  EXPECT_EQ(enemyParent->ChildCount(), 0);
}

TEST_F(AISpawnerTest, AMissingTemplateIsNamed) {
  Build({Level(AIDifficulty::HarmLess, 0, 3)}, Row(3));
  // The matcher needs something to call, so the tick is wrapped in a lambda. The template is
  // removed after Build, which would otherwise have supplied it.
  spawner->aiPrefab.Reset();
  EXPECT_THAT([this] { world.Tick(kFrame); },
              ::testing::ThrowsMessage<std::runtime_error>(
                  ::testing::HasSubstr("AISpawner.aiPrefab is empty")));
}

TEST_F(AISpawnerTest, ValidationClearsTheDifficultCountOfAHarmlessLevel) {
  Build({Level(AIDifficulty::HarmLess, 0, 1)}, Row(1));
  // Sets the spawner's own fields and calls the validation directly, without populating. The count
  // of 3 survives for MightKillYou and is cleared only once the difficulty is HarmLess.
  spawner->difficulty = AIDifficulty::MightKillYou;
  spawner->totalAIForDifficulty = 3;
  spawner->OnValidate();
  EXPECT_EQ(spawner->totalAIForDifficulty, 3);
  spawner->difficulty = AIDifficulty::HarmLess;
  spawner->OnValidate();
  EXPECT_EQ(spawner->totalAIForDifficulty, 0);
}

TEST_F(AISpawnerTest, GizmosDrawTheMarkerMeshAtEverySpawnPoint) {
  const std::vector<glm::vec3> points = Row(2);
  Build({Level(AIDifficulty::HarmLess, 0, 1)}, points);
  auto mesh = std::make_shared<Mesh>();
  // One triangle is the smallest mesh with edges to draw. Its three corners all differ, so an edge
  // drawn between the wrong pair is noticed.
  mesh->positions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  mesh->indices = {0, 1, 2};
  spawner->pointDisplayMesh.Set(mesh);
  spawner->spawnBoxColor = {0.2f, 0.4f, 0.6f, 1.0f};
  RecordingGizmos gizmos;
  spawner->OnDrawGizmos(gizmos);
  // Three edges at each of two spawn points make 6 lines.
  ASSERT_EQ(gizmos.shapes.size(), 6u);
  for (std::size_t i = 0; i < gizmos.shapes.size(); ++i) {
    const RecordingGizmos::Shape& edge = gizmos.shapes[i];
    EXPECT_EQ(edge.kind, RecordingGizmos::Kind::Line);
    EXPECT_EQ(edge.color, spawner->spawnBoxColor);
    // The lines come point by point, three to each. For i = 5 this is point 1, and the edge runs
    // from corner 2 back to corner 0, where the remainder closes the triangle.
    const glm::vec3 at = points[i / 3];
    EXPECT_EQ(edge.a, at + mesh->positions[mesh->indices[i % 3]]);
    EXPECT_EQ(edge.b, at + mesh->positions[mesh->indices[(i + 1) % 3]]);
  }
}

// Kills move points, never make or lose them: the living hold N + 1 at every frame.
TEST_F(AISpawnerTest, PointsAreConservedThroughAWholeLevel) {
  std::vector<glm::vec3> ring;
  for (int i = 0; i < 6; ++i) {
    const float angle = glm::radians(60.0f * static_cast<float>(i));
    // Six points on a circle of radius 2, one every 60 degrees, so each enemy has neighbours 2
    // away and fights start soon.
    ring.push_back(kCentre + 2.0f * glm::vec3(std::sin(angle), 0.0f, std::cos(angle)));
  }
  Build({Level(AIDifficulty::MightKillYou, 3, 6)}, ring,
        kCentre + glm::vec3(0.0f, kPlayerHeight - kHeight, 0.0f));
  Populate();
  // As if every enemy had reached its first roam target: they hunt from the start.
  for (const Ref<AIController>& enemy : spawner->ais) {
    enemy->first = false;
  }
  manager->StartGamePlay();
  const double end = world.ElapsedTime() + 20.0;
  while (world.ElapsedTime() < end) {
    world.Tick(kFrame);
    // Six enemies and the player begin with one point each, 7 in all. Checking after every tick
    // finds the frame in which a kill loses or doubles a point, which a check at the end could
    // miss.
    ASSERT_EQ(LivingPoints(), 7) << "at " << world.ElapsedTime() << " s";
  }
  // The run saw real fights.
  EXPECT_LT(spawner->totalAI, 6);
  // One announcement for populating and one for each death. With 2 enemies left the list holds 1 +
  // 6 - 2 = 5 entries.
  EXPECT_EQ(static_cast<int>(announced.size()), 1 + 6 - spawner->totalAI);
}

// The names a scene author writes: the spawner's records and references, the enemy template.
TEST_F(AISpawnerTest, SceneFilesSetTheSpawnerAndTheEnemyTemplate) {
  // The text uses each way of naming a reference: a path such as /Enemies for an object in the
  // scene, template:enemy for the template, and a dot for a component on the same object. Changing
  // a field's name in the code breaks scene files written like this one.
  constexpr std::string_view kScene = R"({
    "objects": [
      {"name": "Enemies"},
      {"name": "Points", "children": [{"name": "P0", "position": [-120, 3, 0]},
                                      {"name": "P1", "position": [-117, 3, 0]}]},
      {"name": "AISpawner", "components": [{
        "type": "AISpawner",
        "levels": [{"difficulty": "Brutal", "totalDifficult": 2, "totalAI": 2},
                   {"difficulty": "MightKillYou", "totalDifficult": 1, "totalAI": 1}, {}],
        "aiPrefab": "template:enemy",
        "aiParent": "/Enemies",
        "spawnPoints": ["/Points/P0", "/Points/P1"],
        "spawnBoxColor": "#FF8000"
      }]}
    ],
    "templates": {
      "enemy": {
        "tag": "Ai",
        "components": [
          {"type": "RigidBody", "isKinematic": true},
          {"type": "CapsuleCollider", "radius": 0.3},
          {"type": "SphereCollider", "isTrigger": true, "center": [0, 0, 1]},
          {"type": "ObjectScaler"},
          {"type": "PlayerDeath"},
          {"type": "AIController", "death": ".", "body": ".", "scaler": ".", "collider": ".",
           "viewRadius": 12}
        ]
      }
    }
  })";
  LoadSceneText(world, kScene, "enemies.json", ComponentRegistry::Default());
  const AISpawner& loaded = *world.Find("/AISpawner")->GetComponent<AISpawner>();
  ASSERT_EQ(loaded.levels.size(), 3u);
  EXPECT_EQ(loaded.levels[0], Level(AIDifficulty::Brutal, 2, 2));
  EXPECT_EQ(loaded.levels[1], Level(AIDifficulty::MightKillYou, 1, 1));
  // A record left empty has the defaults.
  EXPECT_EQ(loaded.levels[2], Level(AIDifficulty::HarmLess, 5, 15));
  ASSERT_EQ(loaded.spawnPoints.size(), 2u);
  EXPECT_EQ(loaded.spawnPoints[1]->Position(), glm::vec3(-117.0f, 3.0f, 0.0f));
  EXPECT_EQ(loaded.aiParent.Get(), &world.Find("/Enemies")->transform());
  // Each pair of hex digits is divided by 255: FF gives 1, 80 is 128 and gives about 0.502, 00
  // gives 0. With no fourth pair, alpha is 1.
  EXPECT_EQ(loaded.spawnBoxColor, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));

  const AIController& enemy = *loaded.aiPrefab;
  const GameObject& object = enemy.gameObject();
  EXPECT_EQ(object.Tag(), "Ai");
  EXPECT_EQ(enemy.viewRadius, 12.0f);
  // These compare addresses, so each reference has to lead to the template's own component and not
  // to an equal one elsewhere.
  EXPECT_EQ(enemy.death.Get(), object.GetComponent<PlayerDeath>());
  EXPECT_EQ(enemy.body.Get(), object.GetComponent<RigidBody>());
  EXPECT_EQ(enemy.scaler.Get(), object.GetComponent<ObjectScaler>());
  EXPECT_EQ(enemy.collider.Get(), object.GetComponent<CapsuleCollider>());
}

}  // namespace
}  // namespace bonk::test
