// Enemy behaviour in a real arena: sighting, hunting, giving up, striking, killing, dying and
// disappearing.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <ostream>

#include "EnemyScene.h"
#include "enemies/EnvObject.h"
#include "platform/anim/Animation.h"
#include "platform/core/Gizmos.h"
#include "platform/math/Color.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/AnimationManager.h"
#include "player/PlayerDeath.h"

namespace bonk::test {
namespace {

// Runs enemies inside a simulated arena and checks what each frame step does to them. A test
// builds a level and spawn points, populates it, then reaches single enemies by index and
// overwrites their difficulty, target or first flag to bring about one situation. Ticking the
// world moves the enemy from sighting to chase to strike, and the test reads the outcome from its
// fields, its running routine and the list of announced enemy counts. Building must come before
// populating, and populating before an enemy is fetched. Because spawned enemies stand still, a
// test that needs a chase or a strike from a chase switches movement on itself.
constexpr glm::vec3 kNorth{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kSouth{0.0f, 0.0f, -1.0f};
// Added to a point given at enemy height, this raises or lowers it to the player's height. Player
// positions can then be written as offsets from kCentre, just like spawn points.
constexpr glm::vec3 kPlayerLift{0.0f, EnemySceneTest::kPlayerHeight - EnemySceneTest::kHeight,
                                0.0f};

// Both counts are plain ints, so swapping them compiles without a warning. Level(Brutal, 2, 6)
// means that 2 enemies out of 6 get the Brutal difficulty.
LevelData Level(AIDifficulty difficulty, int totalDifficult, int totalAI) {
  LevelData level;
  level.difficulty = difficulty;
  level.totalDifficult = totalDifficult;
  level.totalAI = totalAI;
  return level;
}

// A level of harmless enemies at the given points.
LevelData Harmless(int count) {
  // With this record every enemy starts harmless, so nothing hunts the player by chance. A test
  // that needs a dangerous enemy assigns its difficulty after Populate.
  return Level(AIDifficulty::HarmLess, 0, count);
}

class AIControllerTest : public EnemySceneTest {
 protected:
  // Asks whether the routine still runs, not whether the handle is set. The two differ after a
  // death: Die stops the routine but leaves killAnimation holding the old handle.
  bool Striking(const AIController& enemy) const {
    return enemy.IsRoutineRunning(enemy.killAnimation);
  }

  // A breakable piece of scenery standing at a point.
  EnvObject& Scenery(const glm::vec3& at, const glm::vec3& size) {
    GameObject& object = world.CreateObject("Crate");
    object.SetTag("envObj");
    object.transform().SetPosition(at);
    // The strike in AHunterKeepsItsDeadPreyUntilAKillOfItsOwn is expected to switch this collider
    // off, which is how that test sees the crate break.
    object.AddComponent<BoxCollider>().size = size;
    return object.AddComponent<EnvObject>();
  }
};

struct SightCase {
  AIDifficulty difficulty;
  // Where the player stands, from the enemy facing north.
  glm::vec3 offset;
  // Expected both for the enemy's player flag and for targetTransform() being the player's
  // transform, so the two must agree.
  bool hunts;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to describe a case.
// The enum value serves as an index into the name table, so the enumerators must stay numbered in
// the order of that table.
void PrintTo(const SightCase& c, std::ostream* out) {
  *out << EnumNames(c.difficulty)[static_cast<int>(c.difficulty)] << " with the player at ("
       << c.offset.x << ", " << c.offset.z << ")";
}

class AISightTest : public AIControllerTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(AISightTest, HuntsThePlayerOnlyWhereItsDifficultyLooks) {
  const SightCase sight = GetParam();
  Build({Harmless(1)}, {kCentre}, kCentre + sight.offset + kPlayerLift);
  Populate();
  AIController& enemy = Enemy(0);
  // The difficulty is written after Populate because populating assigns one to every enemy. The
  // first flag is cleared as well, since an enemy still heading for its first roam target hunts
  // nobody and every case would come out false.
  enemy.difficulty = sight.difficulty;
  enemy.first = false;
  world.Tick(kFrame);
  EXPECT_EQ(enemy.player, sight.hunts);
  EXPECT_EQ(enemy.targetTransform() == &player->transform(), sight.hunts);
  // Hunting the player brings no extra speed.
  EXPECT_EQ(enemy.moveSpeed, AIController::normalMoveSpeed);
}

// The cases separate three rules. HarmLess never takes up the player, MightKillYou needs the
// player more than 3 ahead, and Brutal looks all around. The point (4, 0, 5) is 5 ahead and about
// 6.4 away, so it counts, while (5, 0, 0) is 0 ahead and only Brutal reacts. At 10.5 the player is
// too far for either of them.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, AISightTest,
    ::testing::Values(SightCase{AIDifficulty::HarmLess, {0.0f, 0.0f, -5.0f}, false},
                      SightCase{AIDifficulty::MightKillYou, {0.0f, 0.0f, -5.0f}, false},
                      SightCase{AIDifficulty::Brutal, {0.0f, 0.0f, -5.0f}, true},
                      SightCase{AIDifficulty::HarmLess, {0.0f, 0.0f, 5.0f}, false},
                      SightCase{AIDifficulty::MightKillYou, {0.0f, 0.0f, 5.0f}, true},
                      SightCase{AIDifficulty::Brutal, {0.0f, 0.0f, 5.0f}, true},
                      // Exactly 3 ahead is not more than 3 ahead.
                      SightCase{AIDifficulty::MightKillYou, {0.0f, 0.0f, 3.0f}, false},
                      SightCase{AIDifficulty::MightKillYou, {4.0f, 0.0f, 5.0f}, true},
                      SightCase{AIDifficulty::MightKillYou, {5.0f, 0.0f, 0.0f}, false},
                      SightCase{AIDifficulty::Brutal, {5.0f, 0.0f, 0.0f}, true},
                      SightCase{AIDifficulty::MightKillYou, {0.0f, 0.0f, 10.5f}, false},
                      SightCase{AIDifficulty::Brutal, {0.0f, 0.0f, -10.5f}, false}));

TEST_F(AIControllerTest, ADeadPlayerIsNotHunted) {
  Build({Harmless(1)}, {kCentre}, kCentre + glm::vec3(0.0f, 0.0f, 5.0f) + kPlayerLift);
  Populate();
  AIController& enemy = Enemy(0);
  enemy.difficulty = AIDifficulty::Brutal;
  // Brutal with the player 5 ahead is a hunting case in AISightTest, so the death is the only
  // thing that can make the result false here.
  player->DieWithPoints();
  enemy.first = false;
  world.Tick(kFrame);
  EXPECT_FALSE(enemy.player);
}

TEST_F(AIControllerTest, NoHuntingWhileHeadingForTheFirstRoamTarget) {
  // Both candidates are within a Brutal enemy's view: ai_1 is 5 ahead and the player about 5.8
  // away, behind and to the side. Only the first flag holds the hunter back.
  Build({Harmless(2)}, {kCentre, kCentre + glm::vec3(0.0f, 0.0f, 5.0f)},
        kCentre + glm::vec3(3.0f, 0.0f, -5.0f) + kPlayerLift);
  Populate();
  AIController& hunter = Enemy(0);
  hunter.difficulty = AIDifficulty::Brutal;
  // Nobody moves in this test, so the enemy cannot reach its roam target and clear the flag during
  // the five frames.
  ASSERT_TRUE(hunter.first);
  Frames(5);
  EXPECT_FALSE(hunter.player);
  EXPECT_FALSE(hunter.Target());

  // Once the first target no longer holds it back, the player comes before any enemy.
  hunter.first = false;
  world.Tick(kFrame);
  EXPECT_TRUE(hunter.player);
  EXPECT_FALSE(hunter.Target());
}

TEST_F(AIControllerTest, ChoosesTheEarliestListedLivingEnemyInSightAndSpeedsUp) {
  // ai_1 is dead in sight, ai_2 exactly 3 ahead, ai_3 behind; ai_4 and ai_5 are both in sight.
  Build({Harmless(6)},
        {kCentre, kCentre + glm::vec3(-1.0f, 0.0f, 5.0f), kCentre + glm::vec3(0.0f, 0.0f, 3.0f),
         kCentre + glm::vec3(0.0f, 0.0f, -5.0f), kCentre + glm::vec3(1.0f, 0.0f, 7.0f),
         kCentre + glm::vec3(0.0f, 0.0f, 6.0f)});
  Populate();
  // Alive, ai_1 would be chosen, since it is 5 ahead and comes earliest in the list. Its death
  // leaves ai_4 and ai_5, and ai_4 wins by list order although it is farther off, about 7.1
  // against 6.
  Enemy(1).Die();
  AIController& hunter = Enemy(0);
  hunter.first = false;
  world.Tick(kFrame);
  EXPECT_EQ(hunter.Target().Get(), &Enemy(4));
  EXPECT_EQ(hunter.targetTransform(), &Enemy(4).transform());
  EXPECT_FLOAT_EQ(hunter.moveSpeed, AIController::normalMoveSpeed + AIController::speedIncrease);
  // The hunt's clock starts from zero when the prey is taken up, so the full time limit lies
  // ahead.
  EXPECT_EQ(hunter.followTime, 0.0f);
}

TEST_F(AIControllerTest, GivesUpAHuntAfterFourSecondsAndPicksANewRoamTarget) {
  Build({Harmless(2)}, {kCentre, kCentre + glm::vec3(0.0f, 0.0f, 6.0f)});
  Populate();
  AIController& hunter = Enemy(0);
  AIController& prey = Enemy(1);
  hunter.first = false;
  world.Tick(kFrame);
  ASSERT_EQ(hunter.Target().Get(), &prey);
  // Remembered so the end of the hunt can be told from a mere loss of the target: giving up must
  // also draw a different point to roam to.
  const glm::vec3 roamTarget = hunter.targetPosition;

  // The prey keeps six units behind the hunter: always chased, never in reach, never in sight.
  hunter.SetIsMove(true);
  const float start = Now();
  while (hunter.Target()) {
    // Ends the test with a message if the hunt is never given up. Without this bound the loop
    // would spin forever.
    ASSERT_LT(Now() - start, 5.0f) << "the hunt never ended";
    const Transform& at = hunter.transform();
    // Placed anew before every tick because the hunter moves and turns towards its prey. Six
    // behind is beyond its hit distance and outside its forward view, so the hunt can end neither
    // by a strike nor by a fresh sighting.
    Place(prey, at.Position() - at.Forward() * 6.0f);
    world.Tick(kFrame);
    // The tick may just have ended the hunt, so the raised speed is checked only while a target
    // remains.
    if (hunter.Target()) {
      EXPECT_FLOAT_EQ(hunter.moveSpeed, 4.6f);
    }
  }
  // Time advances in whole frames, so the end can be seen up to a frame late. The extra half frame
  // absorbs rounding.
  EXPECT_NEAR(Now() - start, AIController::kHuntLimit, 1.5f * kFrame);
  EXPECT_FALSE(hunter.player);
  EXPECT_FALSE(Striking(hunter));
  EXPECT_NE(hunter.targetPosition, roamTarget);

  // The prey still stands behind, so this tick finds nobody to hunt. It brings the speed back to
  // normal and leaves the hunt clock at zero.
  world.Tick(kFrame);
  EXPECT_FALSE(hunter.Target());
  EXPECT_EQ(hunter.moveSpeed, AIController::normalMoveSpeed);
  EXPECT_EQ(hunter.followTime, 0.0f);
}

struct ReachCase {
  float scale;
  float distance;
  bool strikes;
};

void PrintTo(const ReachCase& c, std::ostream* out) {
  *out << "scale " << c.scale << ", prey at " << c.distance;
}

class AIReachTest : public AIControllerTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(AIReachTest, StrikesOnlyWhenThePreyIsCloserThanTheHitDistance) {
  const ReachCase reach = GetParam();
  Build({Harmless(2)}, {kCentre, kCentre + glm::vec3(0.0f, 0.0f, reach.distance)});
  Populate();
  AIController& hunter = Enemy(0);
  hunter.transform().SetLocalScale(glm::vec3(reach.scale));
  // The hit distance is half the diagonal of a cube with the enemy's scale as its side, but at
  // least 1. Scale 1 gives 0.87, which is raised to 1; scale 4 gives 3.46.
  EXPECT_NEAR(hunter.HitDistance(), std::max(1.0f, 0.5f * std::sqrt(3.0f) * reach.scale), 1e-5f);
  // Setting the target by hand skips the sighting rule, which would refuse prey 3 or less ahead
  // and so rule out the short distances.
  hunter.target = Enemy(1);
  hunter.SetIsMove(true);
  world.Tick(kFrame);
  EXPECT_EQ(Striking(hunter), reach.strikes);
  // Starting a strike stops the walk in the same tick, so move is the exact opposite of the
  // expected strike.
  EXPECT_EQ(hunter.move, !reach.strikes);
}

INSTANTIATE_TEST_SUITE_P(Scales, AIReachTest,
                         ::testing::Values(ReachCase{1.0f, 0.9f, true},
                                           ReachCase{1.0f, 1.1f, false},
                                           ReachCase{4.0f, 3.3f, true},
                                           ReachCase{4.0f, 3.6f, false}));

TEST_F(AIControllerTest, OneStrikeKillsEveryEnemyInItsAreaAndGrowsWithTheirPoints) {
  // Two living enemies and one later corpse stand close in front of ai_0, while ai_3 is 20 away
  // and must survive. Placing victims on both sides shows that the strike hits an area and not
  // just its target.
  Build({Harmless(5)},
        {kCentre, kCentre + glm::vec3(0.0f, 0.0f, 0.8f), kCentre + glm::vec3(-0.7f, 0.0f, 1.1f),
         kCentre + glm::vec3(0.0f, 0.0f, 20.0f), kCentre + glm::vec3(0.7f, 0.0f, 1.1f)});
  Populate();
  // A corpse in the area, killed the way the player kills: it keeps its point, which a
  // second kill must not hand out again.
  AIController& corpse = Enemy(4);
  corpse.Die();
  AIController& killer = Enemy(0);
  killer.target = Enemy(1);
  killer.SetIsMove(true);
  world.Tick(kFrame);
  ASSERT_TRUE(Striking(killer));
  EXPECT_TRUE(killer.anim->anim->IsPlaying("Smash"));

  // The kill flag is true only during the hit window, so its two changes mark the start and end of
  // the window. It can be read only between ticks, hence the tolerance of about one frame.
  RunUntil([&] { return killer.kill; }, 1.0f);
  const float opened = Now();
  RunUntil([&] { return !killer.kill; }, 1.0f);
  EXPECT_NEAR(Now() - opened, AIController::kHitWindow, kFrame + 1e-4f);
  EXPECT_FALSE(Enemy(1).alive);
  EXPECT_FALSE(Enemy(2).alive);
  EXPECT_TRUE(Enemy(3).alive);
  // The killer's own point plus one from each of two victims makes 3. Had the corpse paid out as
  // well, this would be 4 and the corpse would hold 0.
  EXPECT_EQ(killer.points, 3);
  EXPECT_EQ(Enemy(1).points, 0);
  EXPECT_EQ(Enemy(2).points, 0);
  EXPECT_EQ(corpse.points, 1);
  // Each kill takes off the extra speed, whoever the victim was.
  EXPECT_FLOAT_EQ(killer.moveSpeed, AIController::normalMoveSpeed - 2.0f);
  EXPECT_FALSE(killer.Target());
  // The 5 comes from populating, the 4 from the corpse's death before the strike, then 3 and 2
  // from the two victims.
  EXPECT_EQ(announced, (std::vector<int>{5, 4, 3, 2}));
  EXPECT_TRUE(killer.anim->anim->IsPlaying("Lift"));
  EXPECT_FALSE(killer.move);

  // The strike clears its handle when it has run to the end. Only then may the enemy walk again.
  RunUntil([&] { return !killer.killAnimation; }, 1.0f);
  EXPECT_TRUE(killer.move);
  EXPECT_TRUE(killer.anim->anim->IsPlaying("Walk"));
  Frames(2);
  EXPECT_NEAR(killer.transform().LocalScale().x, 2.2f, 1e-4f);
  // The slowdown from the kills lasts until the enemy walks on. Afterwards it roams at the normal
  // speed.
  EXPECT_EQ(killer.moveSpeed, AIController::normalMoveSpeed);
}

class AIDeathDuringStrikeTest : public AIControllerTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(AIDeathDuringStrikeTest, StopsTheStrikeAtOnceAndNeverGrows) {
  const bool inWindow = GetParam();
  // Prey and player both stand where a finished strike would reach them. Together with
  // MightKillYou, which lets the window harm the player, this makes their survival depend on the
  // striker's death alone.
  Build({Harmless(2)}, {kCentre, kCentre + glm::vec3(0.0f, 0.0f, 0.8f)},
        kCentre + glm::vec3(0.9f, 0.0f, 1.2f) + kPlayerLift);
  Populate();
  AIController& striker = Enemy(0);
  striker.difficulty = AIDifficulty::MightKillYou;
  AIController& prey = Enemy(1);
  striker.target = prey;
  striker.SetIsMove(true);
  world.Tick(kFrame);
  ASSERT_TRUE(Striking(striker));
  // Kept to show later that death neither clears the handle nor lets a new strike replace it.
  const RoutineHandle strike = striker.killAnimation;
  if (inWindow) {
    RunUntil([&] { return striker.kill; }, 1.0f);
  } else {
    RunFor(kSmashTime / 2.0f);
  }

  striker.Die();
  EXPECT_FALSE(Striking(striker));
  EXPECT_EQ(striker.killAnimation, strike);
  // Read after Die, because death itself flattens the enemy. From here on the scale must not
  // change.
  const glm::vec3 deadScale = striker.transform().LocalScale();
  // Longer than the whole strike, so a routine that had survived the death would have finished and
  // grown the enemy by now. The wait must stay shorter than kHideDelay, after which the shrink
  // changes the scale anyway.
  RunFor(kSmashTime + AIController::kHitWindow + kLiftTime + 0.2f);
  EXPECT_EQ(striker.transform().LocalScale(), deadScale);
  // The stopped routine can no longer close the window, so the flag keeps the value it had at the
  // moment of death.
  EXPECT_EQ(striker.kill, inWindow);
  EXPECT_FALSE(striker.move);
  EXPECT_EQ(striker.killAnimation, strike);
  // A dead striker kills nobody, even with its window left open.
  EXPECT_TRUE(prey.alive);
  EXPECT_TRUE(player->alive);
  EXPECT_EQ(prey.points, 1);
  EXPECT_EQ(striker.points, 1);
  EXPECT_EQ(announced, (std::vector<int>{2, 1}));
}

// The lambda turns false and true into readable test names. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Moments, AIDeathDuringStrikeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DuringTheHitWindow" : "DuringTheSmash";
                         });

TEST_F(AIControllerTest, DeathFlattensLiftsReportsAndHidesAfterAShrink) {
  Build({Harmless(2)}, {kCentre, kCentre + glm::vec3(10.0f, 0.0f, 0.0f)});
  Populate();
  AIController& enemy = Enemy(0);
  const glm::vec3 before = enemy.transform().LocalPosition();
  enemy.Die();
  EXPECT_FALSE(enemy.alive);
  EXPECT_FALSE(enemy.move);
  EXPECT_FALSE(enemy.anim->anim->IsPlaying());
  // The frozen body and the disabled collider keep a corpse from being moved or bumped into.
  EXPECT_TRUE(enemy.body->constraints.IsFreezeAll());
  EXPECT_FALSE(enemy.collider->IsEnabled());
  EXPECT_FALSE(enemy.rendered->castShadows);
  EXPECT_FALSE(enemy.death->hammer->ActiveSelf());
  EXPECT_NEAR(enemy.transform().LocalScale().z, 0.1f, 1e-5f);
  EXPECT_NEAR(enemy.transform().LocalPosition().y, before.y + AIController::kDeathLift, 1e-5f);
  EXPECT_EQ(enemy.anim->transform().LocalPosition(), glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(announced, (std::vector<int>{2, 1}));

  // A second death of the same enemy reports nothing.
  enemy.Die();
  EXPECT_EQ(announced, (std::vector<int>{2, 1}));
  // The count drops once per enemy, not once per call. Otherwise a repeated Die would bring the
  // level to zero with enemies still alive.
  EXPECT_EQ(spawner->totalAI, 1);

  const glm::vec3 flat = enemy.transform().LocalScale();
  // Stops one frame short of the hide delay, when the corpse must still have its full flattened
  // size.
  RunFor(AIController::kHideDelay - kFrame);
  EXPECT_EQ(enemy.transform().LocalScale(), flat);
  // About half a second into the shrink, the width should be near half of its flattened value. The
  // bounds of a quarter and three quarters leave room for frame timing.
  RunFor(0.5f + kFrame);
  EXPECT_TRUE(enemy.gameObject().ActiveSelf());
  EXPECT_LT(enemy.transform().LocalScale().x, 0.75f * flat.x);
  EXPECT_GT(enemy.transform().LocalScale().x, 0.25f * flat.x);
  // The second half of the shrink plus two spare frames. The object goes inactive only once its
  // scale has reached zero.
  RunFor(0.5f + 2.0f * kFrame);
  EXPECT_FALSE(enemy.gameObject().ActiveSelf());
  EXPECT_NEAR(enemy.transform().LocalScale().x, 0.0f, 1e-5f);
}

TEST_F(AIControllerTest, AHunterKeepsItsDeadPreyUntilAKillOfItsOwn) {
  // Turned south, the hunter has the prey 6 ahead and the other enemy 5 ahead, and takes the prey
  // because it is listed earlier. The prey is also 2 in front of the player, within the swing.
  Build({Harmless(3)},
        {kCentre + glm::vec3(0.0f, 0.0f, 8.0f), kCentre + glm::vec3(0.0f, 0.0f, 2.0f),
         kCentre + glm::vec3(2.0f, 0.0f, 3.0f)},
        kCentre + kPlayerLift);
  Populate();
  AIController& hunter = Enemy(0);
  AIController& prey = Enemy(1);
  AIController& other = Enemy(2);
  Place(hunter, hunter.transform().Position(), kSouth);
  hunter.first = false;
  world.Tick(kFrame);
  ASSERT_EQ(hunter.Target().Get(), &prey);

  // The player's swing kills the prey in front of it.
  StartPlayWithStandingEnemies();
  Tap();
  RunUntil([&] { return !prey.alive; }, 1.0f);
  // The prey's point has gone to the player, 1 + 1 = 2, so the hunter can no longer gain it.
  EXPECT_EQ(player->points, 2);

  // Another enemy in plain sight is not taken up.
  Frames(25);
  EXPECT_EQ(hunter.Target().Get(), &prey);
  EXPECT_TRUE(other.alive);

  // It roams at the normal speed, and a roam never runs into the hunt's time limit.
  Place(other, kCentre + glm::vec3(60.0f, 0.0f, 60.0f));
  hunter.SetIsMove(true);
  world.Tick(kFrame);
  EXPECT_EQ(hunter.moveSpeed, AIController::normalMoveSpeed);
  // Runs past the limit that would end a live hunt. The dead prey stays the target, and the clock
  // never starts.
  RunFor(AIController::kHuntLimit + 0.5f);
  EXPECT_EQ(hunter.Target().Get(), &prey);
  EXPECT_EQ(hunter.followTime, 0.0f);
  EXPECT_EQ(hunter.moveSpeed, AIController::normalMoveSpeed);

  // Bumping into scenery starts a strike, which also kills the enemy in its area.
  hunter.SetIsMove(false);
  const Transform& at = hunter.transform();
  Place(other, at.Position() + at.Forward() * 1.0f + at.Right() * 0.7f);
  EnvObject& crate = Scenery(at.Position() + at.Forward() * 0.45f, glm::vec3(0.4f));
  world.Tick(kFrame);
  ASSERT_TRUE(Striking(hunter));
  RunUntil([&] { return !hunter.killAnimation; }, 2.0f);
  EXPECT_FALSE(other.alive);
  EXPECT_FALSE(hunter.Target());
  // Its own point plus one from the other enemy. The old prey adds nothing, having paid the
  // player.
  EXPECT_EQ(hunter.points, 2);
  EXPECT_FALSE(crate.gameObject().GetComponent<BoxCollider>()->IsEnabled());
}

TEST_F(AIControllerTest, AHarmlessEnemyBumpingIntoThePlayerTurnsAwayWithoutAStrike) {
  Build({Harmless(1)}, {kCentre + glm::vec3(0.0f, 0.0f, -5.0f)}, kCentre + kPlayerLift);
  Populate();
  AIController& enemy = Enemy(0);
  const glm::vec3 roamTarget = enemy.targetPosition;
  // Puts the enemy straight into contact with the player, so the bump comes on the very next tick
  // without a walk.
  Place(enemy, kCentre + glm::vec3(0.0f, 0.0f, -0.75f));
  world.Tick(kFrame);
  EXPECT_NE(enemy.targetPosition, roamTarget);
  EXPECT_FALSE(Striking(enemy));
  // A strike needs time before its window opens, so a further second rules out a delayed hit.
  RunFor(1.0f);
  EXPECT_TRUE(player->alive);
  EXPECT_FALSE(Striking(enemy));
}

TEST_F(AIControllerTest, AnEnemyBumpingIntoAnotherStrikesFacingIt) {
  Build({Harmless(3)},
        {kCentre + glm::vec3(0.0f, 0.0f, -5.0f), kCentre + glm::vec3(0.0f, 0.0f, 5.0f),
         kCentre + glm::vec3(0.0f, 0.0f, 10.0f)});
  Populate();
  AIController& enemy = Enemy(0);
  Place(enemy, kCentre, kNorth);
  // The neighbour is put to the enemy's side, at a right angle to its facing. The expected forward
  // of (1, 0, 0) can then come only from turning towards the bump.
  Place(Enemy(1), kCentre + glm::vec3(0.5f, 0.0f, 0.0f));
  world.Tick(kFrame);
  EXPECT_TRUE(Striking(enemy));
  EXPECT_FALSE(enemy.move);
  EXPECT_NEAR(glm::distance(enemy.transform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);

  // Another bump during the strike neither restarts nor turns it.
  const RoutineHandle strike = enemy.killAnimation;
  // This bump comes from the opposite side, so a second turn would flip the facing to (-1, 0, 0).
  // The newcomer does start a strike, which shows that the contact was noticed.
  Place(Enemy(2), kCentre + glm::vec3(-0.5f, 0.0f, 0.0f));
  world.Tick(kFrame);
  EXPECT_TRUE(Striking(Enemy(2)));
  EXPECT_EQ(enemy.killAnimation, strike);
  EXPECT_NEAR(glm::distance(enemy.transform().Forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}

struct WindowCase {
  AIDifficulty difficulty;
  bool playerDies;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << EnumNames(c.difficulty)[static_cast<int>(c.difficulty)];
}

class AIWindowTest : public AIControllerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(AIWindowTest, TheHitWindowHarmsThePlayerUnlessTheEnemyIsHarmless) {
  const WindowCase window = GetParam();
  // The strike is aimed at ai_1 while the player merely stands in its area. Any harm to the player
  // therefore comes from the window and not from a hunt.
  Build({Harmless(2)}, {kCentre, kCentre + glm::vec3(0.0f, 0.0f, 0.8f)},
        kCentre + glm::vec3(0.9f, 0.0f, 1.2f) + kPlayerLift);
  Populate();
  AIController& striker = Enemy(0);
  striker.difficulty = window.difficulty;
  striker.target = Enemy(1);
  striker.SetIsMove(true);
  world.Tick(kFrame);
  ASSERT_TRUE(Striking(striker));
  RunUntil([&] { return !striker.killAnimation; }, 2.0f);
  EXPECT_FALSE(Enemy(1).alive);
  EXPECT_EQ(player->alive, !window.playerDies);
  EXPECT_EQ(striker.points, window.playerDies ? 3 : 2);
  // The total is 3 either way. A harmless striker ends with 2 and the player keeps 1; otherwise
  // the striker holds all 3.
  EXPECT_EQ(LivingPoints(), 3);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, AIWindowTest,
                         ::testing::Values(WindowCase{AIDifficulty::HarmLess, false},
                                           WindowCase{AIDifficulty::MightKillYou, true},
                                           WindowCase{AIDifficulty::Brutal, true}));

TEST_F(AIControllerTest, ABrutalEnemyKillsThePlayerInReachAndSlowsUntilItWalksOn) {
  Build({Harmless(1)}, {kCentre}, kCentre + glm::vec3(0.0f, 0.0f, 0.9f) + kPlayerLift);
  Populate();
  AIController& enemy = Enemy(0);
  enemy.difficulty = AIDifficulty::Brutal;
  enemy.first = false;
  // The first tick only sights the player, since the enemy is standing. Movement is then switched
  // on, and the second tick finds the player within reach and strikes.
  world.Tick(kFrame);
  ASSERT_TRUE(enemy.player);
  enemy.SetIsMove(true);
  world.Tick(kFrame);
  ASSERT_TRUE(Striking(enemy));
  RunUntil([&] { return !player->alive; }, 1.0f);
  EXPECT_EQ(enemy.points, 2);
  EXPECT_EQ(player->points, 0);
  EXPECT_FALSE(enemy.player);
  // Hunting the player added no speed, yet the kill still takes the extra speed off, so the enemy
  // falls below normal until it walks again.
  EXPECT_FLOAT_EQ(enemy.moveSpeed, AIController::normalMoveSpeed - AIController::speedIncrease);
  RunUntil([&] { return !enemy.killAnimation; }, 1.0f);
  world.Tick(kFrame);
  EXPECT_EQ(enemy.moveSpeed, AIController::normalMoveSpeed);
  EXPECT_FALSE(enemy.player);
}

TEST_F(AIControllerTest, IsVisibleTellsALivingEnemyOffTheScreen) {
  Build({Harmless(1)}, {kCentre});
  Populate();
  AIController& enemy = Enemy(0);
  Transform& view = camera->transform();
  // The result is true when the enemy is out of view, the reverse of what the method's name
  // suggests. Looking north from 10 south puts the enemy on screen and gives false; turning the
  // camera round gives true.
  view.SetPositionAndRotation(kCentre + glm::vec3(0.0f, 0.0f, -10.0f), LookRotation(kNorth));
  EXPECT_FALSE(enemy.IsVisible(*camera));
  view.SetRotation(LookRotation(kSouth));
  EXPECT_TRUE(enemy.IsVisible(*camera));
  enemy.Die();
  // The camera still faces away, so only the death turns the answer to false.
  EXPECT_FALSE(enemy.IsVisible(*camera));
}

TEST_F(AIControllerTest, GizmosShowTheViewTheFacingAndTheRoamTarget) {
  Build({Harmless(1)}, {kCentre});
  Populate();
  AIController& enemy = Enemy(0);
  // A radius and a facing of the test's own choosing show that the drawing follows the enemy's
  // current state. The shapes are checked by index, so their drawing order matters.
  enemy.viewRadius = 7.0f;
  Place(enemy, kCentre, {1.0f, 0.0f, 0.0f});
  RecordingGizmos gizmos;
  enemy.OnDrawGizmos(gizmos);
  ASSERT_EQ(gizmos.shapes.size(), 3u);
  for (const RecordingGizmos::Shape& shape : gizmos.shapes) {
    EXPECT_EQ(shape.color, kRed);
  }
  EXPECT_EQ(gizmos.shapes[0].kind, RecordingGizmos::Kind::WireSphere);
  EXPECT_EQ(gizmos.shapes[0].a, kCentre);
  EXPECT_EQ(gizmos.shapes[0].radius, 7.0f);
  EXPECT_EQ(gizmos.shapes[1].kind, RecordingGizmos::Kind::Line);
  EXPECT_NEAR(glm::distance(gizmos.shapes[1].b, kCentre + glm::vec3(2.0f, 0.0f, 0.0f)), 0.0f,
              1e-5f);
  EXPECT_EQ(gizmos.shapes[2].kind, RecordingGizmos::Kind::Sphere);
  EXPECT_EQ(gizmos.shapes[2].a, enemy.targetPosition);
  EXPECT_EQ(gizmos.shapes[2].radius, 1.0f);
}

TEST_F(AIControllerTest, RoamTargetsLieOnTheArenaDisc) {
  Build({Harmless(1)}, {kCentre});
  Populate();
  AIController& enemy = Enemy(0);
  // The targets are random, so many draws are checked. The disc has its middle at x = -120, z = 0
  // and a radius of 80: a target at (-60, 3, 50) is about 78.1 from it and passes. The small
  // margin covers float rounding.
  for (int i = 0; i < 200; ++i) {
    enemy.SetOnRandomPath();
    const glm::vec3 target = enemy.targetPosition;
    EXPECT_EQ(target.y, 3.0f);
    EXPECT_LE(glm::length(glm::vec2(target.x + 120.0f, target.z)), 80.0f + 1e-3f);
  }
}

}  // namespace
}  // namespace bonk::test
