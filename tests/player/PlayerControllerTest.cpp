// The player in a real arena: walking and turning with the joystick, the swing, kills and
// points, the win, coins, death and revival.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <ostream>

#include "PlayerScene.h"
#include "enemies/EnvObject.h"
#include "enemies/RewardCoins.h"
#include "flow/PlayerData.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "shop/ShopDisplay.h"

namespace bonk::test {
namespace {

// In front of the player, inside its trigger.
const glm::vec3 kInReach{0.0f, PlayerSceneTest::kStandingHeight, 2.0f};
// The reach is a ball of radius 1.5 centred 1.5 in front of the player. This point is sqrt(1 +
// 0.25), about 1.12, from that centre, so it lies inside, as does its mirror image.
const glm::vec3 kInReachLeft{-1.0f, PlayerSceneTest::kStandingHeight, 2.0f};
const glm::vec3 kInReachRight{1.0f, PlayerSceneTest::kStandingHeight, 2.0f};
// Far away from it.
const glm::vec3 kFarAway{30.0f, PlayerSceneTest::kStandingHeight, 30.0f};

// Drops the height, so that the constant downward press of the walk doesn't count as distance
// covered or bend a direction.
glm::vec3 Flat(const glm::vec3& v) {
  return {v.x, 0.0f, v.z};
}

class PlayerControllerTest : public PlayerSceneTest {
 protected:
  // Lifts the finger and runs the frames until the swing's lift has begun.
  void Swing() {
    Tap();
    // Waiting for move alone would run to the time limit if the player died during the swing,
    // because a dead player doesn't get it back.
    RunUntil([this] { return player->move || !player->alive; }, 2.0f);
  }
  // The object that carries the shop display, with the selectable hammers below it. It is the same
  // object that the death component hides.
  GameObject& Hammer() { return player->anim->display->gameObject(); }
};

// The flag gameComplete is already true before play begins and turns false only with the start, so
// it doesn't by itself mean a win. The single starting point matters for every later count.
TEST_F(PlayerControllerTest, GameManagerDressesThePlayerAndPlayWaitsForTheDelay) {
  Build(1, {kFarAway});
  ASSERT_TRUE(player->anim);
  EXPECT_EQ(player->anim->controller, player.Get());
  EXPECT_FALSE(player->anim->display->gameObject().GetComponent<BoxCollider>()->IsEnabled());
  EXPECT_EQ(death->hammer, &Hammer());
  EXPECT_EQ(player->points, 1);
  EXPECT_TRUE(player->gameComplete);
  EXPECT_FALSE(player->move);
  StartPlay();
  EXPECT_FALSE(player->gameComplete);
}

TEST_F(PlayerControllerTest, WalksAlongItsFacingWhileTheJoystickTurnsIt) {
  Build(1, {kFarAway});
  StartPlay();
  FingerDown();
  SetJoystick({1.0f, 0.0f});
  Frames(3);  // lands on the floor
  ASSERT_TRUE(body->IsGrounded());

  for (int i = 0; i < 40; ++i) {
    // Measured over one frame at a time, because the path is a curve: the straight distance over
    // many frames would be shorter than the distance walked.
    const glm::vec3 before = player->transform().Position();
    world.Tick(kFrame);
    const glm::vec3 step = Flat(player->transform().Position() - before);
    const glm::vec3 forward = Flat(player->transform().Forward());
    // A grounded step covers m * speed units per second along the new facing.
    EXPECT_NEAR(glm::length(step), kPlayerSpeed * kFrame, 1e-3f) << "step " << i;
    EXPECT_NEAR(glm::dot(glm::normalize(step), glm::normalize(forward)), 1.0f, 1e-4f)
        << "step " << i;
  }
  // The turn has caught up with the joystick; the path bent from +z towards +x.
  EXPECT_LT(Angle(player->transform().Forward(), {1.0f, 0.0f, 0.0f}), 0.5f);
  EXPECT_GT(player->transform().Position().x, 1.0f);
  EXPECT_GT(player->transform().Position().z, 0.0f);
  EXPECT_NEAR(player->transform().Position().y, kStandingHeight + body->skinWidth - 0.1f, 0.11f);
}

// Axes and finger are separate inputs: the axes alone are enough to walk, while turning also asks
// for the finger.
TEST_F(PlayerControllerTest, TurningNeedsTheFingerDown) {
  Build(1, {kFarAway});
  StartPlay();
  SetJoystick({1.0f, 0.0f});
  Frames(10);
  // Without the finger the player keeps its facing and walks straight on.
  EXPECT_LT(Angle(player->transform().Forward(), {0.0f, 0.0f, 1.0f}), 0.01f);
  EXPECT_GT(player->transform().Position().z, 0.3f);
  EXPECT_NEAR(player->transform().Position().x, 0.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, JoystickAtRestNeitherTurnsNorMovesButPressesDown) {
  Build(1, {kFarAway});
  StartPlay();
  FingerDown();
  Frames(10);
  EXPECT_NEAR(glm::length(Flat(player->transform().Position())), 0.0f, 1e-5f);
  EXPECT_LT(Angle(player->transform().Forward(), {0.0f, 0.0f, 1.0f}), 0.01f);
  // The downward part is ten times the speed and stays on while standing, which keeps the player
  // reported as grounded from one frame to the next.
  EXPECT_EQ(player->moveDirection, glm::vec3(0.0f, -10.0f * kPlayerSpeed, 0.0f));
  EXPECT_TRUE(player->prevGrounded);
}

// The scale is applied to all three axes, and factor is the expected multiple of kPlayerSpeed.
struct SpeedCase {
  float scale;
  float factor;
};

void PrintTo(const SpeedCase& c, std::ostream* out) {
  *out << "scale " << c.scale << " speed factor " << c.factor;
}

class PlayerSpeedTest : public PlayerControllerTest,
                        public ::testing::WithParamInterface<SpeedCase> {};

// The values agree with the length of the scale vector divided by 3.5, used only once it exceeds
// 1. Scale 2 is just below, with a length of 3.46. Scale 3 has a length of 5.20 and gives a factor
// of about 1.48.
TEST_P(PlayerSpeedTest, GrowthSpeedsUpOnlyPastTheThreshold) {
  Build(1, {kFarAway});
  player->transform().SetLocalScale(glm::vec3(GetParam().scale));
  EXPECT_NEAR(player->SpeedCalculation(), kPlayerSpeed * GetParam().factor, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Scales, PlayerSpeedTest,
                         ::testing::Values(SpeedCase{1.0f, 1.0f}, SpeedCase{2.0f, 1.0f},
                                           SpeedCase{3.0f, 3.0f * std::sqrt(3.0f) / 3.5f},
                                           SpeedCase{5.77f, 5.77f * std::sqrt(3.0f) / 3.5f}));

// Follows one swing through its phases: smash, hit window, lift. The player can't move until the
// last one begins. Each wait may end up to one frame late, since it is only noticed on a tick, and
// the small extra tolerance covers rounding in the summed time.
TEST_F(PlayerControllerTest, LiftingTheFingerSmashesThenOpensTheHitWindowThenLifts) {
  Build(1, {kFarAway});
  StartPlay();
  Tap();
  // Tap has already run the frame with the release, so the swing's clock starts here.
  const float liftedAt = Now();
  EXPECT_FALSE(player->move);
  EXPECT_TRUE(player->anim->anim->IsPlaying("Smash"));
  EXPECT_EQ(puff->PlayCount(), 0);

  RunUntil([this] { return player->kill; }, 1.0f);
  const float openedAt = Now();
  EXPECT_GE(openedAt - liftedAt, kSmashTime - 1e-4f);
  EXPECT_LE(openedAt - liftedAt, kSmashTime + kFrame + 1e-4f);
  EXPECT_EQ(puff->PlayCount(), 1);
  EXPECT_TRUE(shake->IsEnabled());
  EXPECT_EQ(PlayCount(sounds->hitSound), 1);
  EXPECT_FALSE(player->move);

  RunUntil([this] { return !player->kill; }, 1.0f);
  const float closedAt = Now();
  EXPECT_GE(closedAt - openedAt, PlayerController::kHitWindow - 1e-4f);
  EXPECT_LE(closedAt - openedAt, PlayerController::kHitWindow + kFrame + 1e-4f);
  EXPECT_FALSE(shake->IsEnabled());
  EXPECT_TRUE(player->move);
  EXPECT_TRUE(player->anim->anim->IsPlaying("Lift"));
}

// The puff plays once for each hammer that lands, so its count tells whether the second release
// started a swing of its own.
TEST_F(PlayerControllerTest, LiftingTheFingerDuringASwingStartsNothing) {
  Build(1, {kFarAway});
  StartPlay();
  Tap();
  Tap();
  RunFor(1.0f);
  EXPECT_EQ(puff->PlayCount(), 1);
}

// The enemy's one point is added to the starting one. The announced value is the number of enemies
// left in the level, here 3 - 1 = 2.
TEST_F(PlayerControllerTest, SwingKillsWhatItsTriggerHoldsAndTakesItsPoints) {
  Build(3, {kInReach, kFarAway, kFarAway + glm::vec3(5.0f, 0.0f, 0.0f)});
  StartPlay();
  Swing();
  EXPECT_FALSE(enemies[0]->Alive());
  EXPECT_TRUE(enemies[1]->Alive());
  EXPECT_EQ(player->points, 2);
  // Its strike area still overlaps the player, but the points were taken only once.
  EXPECT_EQ(announced, (std::vector<int>{2}));
  EXPECT_FALSE(player->gameComplete);

  // The player grows to its points over the lift, and the camera steps back.
  EXPECT_EQ(scaler->points, 2);
  EXPECT_TRUE(scaler->increasing);
  // Growth lasts as long as the lift, and the extra 0.1 s covers its last frame. Two points mean a
  // scale of 1 + 0.4 * 2 = 1.8.
  RunFor(kLiftTime + 0.1f);
  EXPECT_NEAR(player->transform().LocalScale().x, 1.8f, 1e-4f);
  EXPECT_NEAR(glm::distance(cameraFollow->scaleOffset, glm::vec3(0.0f, 5.0f, -5.0f)), 0.0f, 1e-3f);
}

// The level counts five enemies although only three stand here, so the announced values run from 4
// to 3. The points of both kills arrive in the same hit window.
TEST_F(PlayerControllerTest, OneSwingKillsEveryEnemyInsideTheTrigger) {
  Build(5, {kInReachLeft, kInReachRight, kFarAway});
  StartPlay();
  Swing();
  EXPECT_FALSE(enemies[0]->Alive());
  EXPECT_FALSE(enemies[1]->Alive());
  EXPECT_TRUE(enemies[2]->Alive());
  EXPECT_EQ(player->points, 3);
  EXPECT_EQ(announced, (std::vector<int>{4, 3}));
}

TEST_F(PlayerControllerTest, SwingThatKillsNobodyStillAsksForGrowthAndACameraStep) {
  Build(2, {kInReach, kFarAway});
  StartPlay();
  Swing();
  RunFor(0.5f);
  // Kept for comparison, because the two camera effects differ on a repeat: the field of view
  // widens by another 0.7 up to 68, while the offset comes out the same as before.
  const float fieldOfView = camera->fieldOfView;
  Swing();  // nobody left in reach
  RunFor(0.5f);
  EXPECT_EQ(player->points, 2);
  // The scaler ignored the unchanged count and still reports growth, so the camera repeats
  // its step and widens a little more.
  EXPECT_TRUE(scaler->increasing);
  EXPECT_NEAR(camera->fieldOfView, std::min(fieldOfView + 0.7f, 68.0f), 1e-4f);
  EXPECT_NEAR(glm::distance(cameraFollow->scaleOffset, glm::vec3(0.0f, 5.0f, -5.0f)), 0.0f, 1e-3f);
}

struct WinCase {
  int levelEnemies;
  int inReach;
  bool wins;
};

void PrintTo(const WinCase& c, std::ostream* out) {
  *out << c.inReach << " of " << c.levelEnemies << " enemies in reach";
}

class PlayerWinTest : public PlayerControllerTest, public ::testing::WithParamInterface<WinCase> {};

// The player starts with 1 point and each enemy brings one, so a level of 3 is won at 4 points.
// Two kills there leave it at 3 and play goes on.
TEST_P(PlayerWinTest, WinsExactlyWhenItHoldsEveryPointOfTheLevel) {
  const WinCase win = GetParam();
  std::vector<glm::vec3> positions;
  for (int i = 0; i < win.levelEnemies; ++i) {
    // Spreads the enemies 0.9 apart around the middle. With three of them the outer ones are about
    // 1.14 from the centre of the reach, inside its radius of 1.5.
    const float x = static_cast<float>(i - 1) * 0.9f;
    positions.push_back(i < win.inReach ? glm::vec3(x, kStandingHeight, 2.2f) : kFarAway);
  }
  Build(win.levelEnemies, positions);
  StartPlay();
  Swing();
  EXPECT_EQ(player->points, 1 + win.inReach);
  EXPECT_EQ(player->gameComplete, win.wins);
  EXPECT_EQ(PlayCount(sounds->winDanceSound), win.wins ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerWinTest,
                         ::testing::Values(WinCase{1, 1, true}, WinCase{2, 2, true},
                                           WinCase{3, 3, true}, WinCase{3, 2, false},
                                           WinCase{2, 1, false}));

// A win unfolds in three stages: the flag, sound and confetti at once, the dance when the hit
// window closes, and the saved progress with the win screen after five seconds.
TEST_F(PlayerControllerTest, WinningKillDancesAndCompletesTheLevelFiveSecondsLater) {
  Build(3, {kInReachLeft, kInReach, kInReachRight});
  StartPlay();
  Tap();
  RunUntil([this] { return player->gameComplete; }, 1.0f);
  const float wonAt = Now();
  // Declared inside the hit window.
  EXPECT_TRUE(player->kill);
  EXPECT_EQ(player->points, 4);
  EXPECT_FALSE(player->move);
  EXPECT_EQ(PlayCount(sounds->winDanceSound), 1);
  for (const Ref<ParticleSystem>& effect : confetti) {
    EXPECT_TRUE(effect->loop);
    EXPECT_TRUE(effect->IsPlaying());
  }
  EXPECT_FALSE(cameraFollow->follow);
  EXPECT_EQ(camera->fieldOfView, 60.0f);

  // The dance starts when the swing's lift begins, with the hammer hidden.
  RunUntil([this] { return !player->kill; }, 1.0f);
  EXPECT_FALSE(Hammer().ActiveSelf());
  EXPECT_TRUE(player->anim->anim->IsPlaying("Dance"));

  // Subtracts the time already spent since the win and stops one frame short of five seconds, so
  // the checks that follow see the last moment before completion. Two more frames then cross it.
  RunFor(5.0f - (Now() - wonAt) - kFrame);
  EXPECT_FALSE(winScreen->gameObject().ActiveSelf());
  // The level counter is stored together with the screen, not at the moment of the win. Leaving
  // during the dance would therefore not yet count.
  EXPECT_EQ(Prefs::GetInt("levelDisplay", 0), 0);
  RunFor(2.0f * kFrame);
  EXPECT_TRUE(winScreen->gameObject().ActiveSelf());
  EXPECT_EQ(Prefs::GetInt("levelDisplay", 0), 1);
  EXPECT_FALSE(player->move);
}

TEST_F(PlayerControllerTest, KeySLowersThePointsAndStillRunsTheWinTest) {
  Build(1, {kFarAway});
  StartPlay();
  PressKey(Key::S);
  // PressKey leaves the key-up waiting in the queue. This frame takes it in before the key goes
  // down again.
  world.Tick(kFrame);
  EXPECT_EQ(player->points, 0);
  EXPECT_FALSE(player->gameComplete);

  // The level has one enemy, so it is won at 2 points. Lowering 3 to 2 meets that number, although
  // no enemy has been killed.
  player->points = 3;
  PressKey(Key::S);
  EXPECT_EQ(player->points, 2);
  EXPECT_TRUE(player->gameComplete);
}

// Death doesn't cancel the running swing. It carries on to the landing and only then leaves out
// the hit window, so the enemy in reach survives.
TEST_F(PlayerControllerTest, DeathDuringTheSmashWaitEndsTheSwingWithoutAHitWindow) {
  Build(2, {kInReach, kFarAway});
  StartPlay();
  Tap();
  RunFor(kSmashTime / 2.0f);
  // The call hands over the points the player held and sets its own count to zero, so they can't
  // be collected twice.
  EXPECT_EQ(player->DieWithPoints(), 1);
  const float diedAt = Now();
  EXPECT_FALSE(player->alive);
  EXPECT_EQ(player->points, 0);
  EXPECT_FALSE(capsule->IsEnabled());
  EXPECT_TRUE(rigidbody->constraints.IsFreezeAll());
  EXPECT_FALSE(player->anim->anim->IsEnabled());
  EXPECT_FALSE(Hammer().ActiveSelf());
  EXPECT_FALSE(baseCircle->ActiveSelf());
  EXPECT_NEAR(player->transform().LocalScale().z, 0.1f, 1e-5f);

  // The hammer still lands: puff, shake and sound, but nothing is hit.
  RunUntil([this] { return puff->PlayCount() == 1; }, 1.0f);
  EXPECT_TRUE(shake->IsEnabled());
  EXPECT_EQ(PlayCount(sounds->hitSound), 1);
  // Looks at the flag on every frame, because a hit window that opened and closed in between would
  // be missed by one check at the end.
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(player->kill);
    world.Tick(kFrame);
  }
  EXPECT_TRUE(enemies[0]->Alive());
  EXPECT_FALSE(shake->IsEnabled());
  EXPECT_FALSE(player->move);

  // A second kill of the dead player gives nothing and reports no second loss.
  EXPECT_EQ(player->DieWithPoints(), 0);
  RunFor(2.0f - (Now() - diedAt) - kFrame);
  EXPECT_FALSE(loseScreen->gameObject().ActiveSelf());
  RunFor(2.0f * kFrame);
  EXPECT_TRUE(loseScreen->gameObject().ActiveSelf());
  EXPECT_EQ(PlayCount(sounds->loseSound), 1);
  // Long enough for a second loss to show up, had the repeated call above scheduled one.
  RunFor(3.0f);
  EXPECT_EQ(PlayCount(sounds->loseSound), 1);
}

// Size and points part ways here: the points go back to zero at death, while the scale and the
// count stored in the scaler stay at what was reached before.
TEST_F(PlayerControllerTest, RevivalKeepsTheSizeWithZeroPointsAndThenOnlyPulses) {
  Build(4, {kInReachLeft, kInReachRight, kFarAway});
  StartPlay();
  Swing();
  // The starting point plus two kills, which means a scale of 2.2. The level of four would need 5
  // points, so the win doesn't interfere.
  ASSERT_EQ(player->points, 3);
  RunFor(kLiftTime + 0.3f);
  const float grown = player->transform().LocalScale().x;
  ASSERT_NEAR(grown, 2.2f, 1e-4f);
  const glm::vec3 offset = cameraFollow->scaleOffset;

  EXPECT_EQ(player->DieWithPoints(), 3);
  RunFor(2.5f);
  manager->RevivePlayer();
  EXPECT_TRUE(player->alive);
  EXPECT_TRUE(capsule->IsEnabled());
  EXPECT_TRUE(player->anim->anim->IsEnabled());
  EXPECT_TRUE(Hammer().ActiveSelf());
  EXPECT_TRUE(baseCircle->ActiveSelf());
  EXPECT_NEAR(glm::distance(player->transform().LocalScale(), glm::vec3(grown)), 0.0f, 1e-4f);
  EXPECT_LT(Angle(player->transform().Forward(), {0.0f, 0.0f, 1.0f}), 0.01f);
  EXPECT_EQ(player->points, 0);
  EXPECT_FALSE(player->move);
  // Control comes back about 0.1 s after the revival, not with the call itself.
  RunFor(0.1f + kFrame);
  EXPECT_TRUE(player->move);

  // The next kill of a one-point enemy brings 1 point: the scaler, still at 3, only pulses
  // and the camera keeps its offset.
  enemies[2]->transform().SetPosition(kInReach);
  // The enemy was moved by hand, so a few frames have to pass before the trigger holds it and a
  // swing can hit it.
  Frames(2);
  Swing();
  EXPECT_EQ(player->points, 1);
  EXPECT_FALSE(scaler->increasing);
  EXPECT_EQ(scaler->points, 3);
  RunFor(kLiftTime + 0.3f);
  EXPECT_NEAR(player->transform().LocalScale().x, grown, 1e-4f);
  EXPECT_EQ(cameraFollow->scaleOffset, offset);
}

TEST_F(PlayerControllerTest, BoundJoystickDrivesThePlayerAndSwitchingBackOnlyLetsGoFirst) {
  Build(1, {kFarAway});
  player->axesInputType = PlayerController::AxesInputType::BindAxes;
  StartPlay();
  Frames(2);
  EXPECT_TRUE(player->binded);
  // Several frames have run since the input type was chosen, so a count of one also shows that
  // binding isn't repeated on each of them.
  EXPECT_EQ(joystick->ListenerCount(), 1u);
  SetJoystick({0.0f, 1.0f});
  Frames(10);
  EXPECT_GT(player->transform().Position().z, 0.3f);

  // The joystick calls back at the start of the frame, before the physics step; in the
  // switching step the player therefore moves once (by the callback), not twice.
  const float oneStep = kPlayerSpeed * kFrame;
  player->axesInputType = PlayerController::AxesInputType::GetAxis;
  glm::vec3 before = player->transform().Position();
  world.Tick(kFrame);
  EXPECT_FALSE(player->binded);
  EXPECT_EQ(joystick->ListenerCount(), 0u);
  EXPECT_NEAR(glm::distance(player->transform().Position(), before), oneStep, 1e-4f);
  before = player->transform().Position();
  world.Tick(kFrame);  // polls now
  EXPECT_NEAR(glm::distance(player->transform().Position(), before), oneStep, 1e-4f);
}

TEST_F(PlayerControllerTest, WalkingIntoACoinPaysItsReward) {
  Build(1, {kFarAway});
  GameObject& coin = world.CreateObject("Coin");
  coin.SetTag("Obstacle");
  coin.transform().SetPosition({0.0f, 0.6f, 3.0f});
  auto& coinBody = coin.AddComponent<RigidBody>();
  coinBody.isKinematic = true;
  // Stands in the player's straight path. The coin is kinematic, so it stays where it was put
  // until the player reaches it.
  coin.AddComponent<CapsuleCollider>().radius = 0.4f;
  auto& reward = coin.AddComponent<RewardCoins>();
  reward.rewardPrise = 7;
  reward.body = coinBody;
  StartPlay();
  const int coinsBefore = PlayerData::GetPlayerCoins();
  // No finger is down, so the player keeps facing +z and walks straight at the coin.
  SetJoystick({0.0f, 1.0f});
  RunUntil([&] { return PlayerData::GetPlayerCoins() != coinsBefore; }, 3.0f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), coinsBefore + 7);
  EXPECT_EQ(PlayCount(sounds->coinCollect), 1);
  // Switching the collider off ends further contacts while the coin is still shrinking, so the
  // reward of 7 is paid once.
  EXPECT_FALSE(coin.GetComponent<CapsuleCollider>()->IsEnabled());
  RunFor(1.5f);
  EXPECT_LT(coin.transform().LocalScale().x, 0.05f);
  EXPECT_EQ(PlayerData::GetPlayerCoins(), coinsBefore + 7);
}

// Calls the swing directly, as a scene event would, without any input. The far enemy keeps the
// level unfinished; a win would withhold move and the wait below could not end.
TEST_F(PlayerControllerTest, SceneBoundSwingRunsOnlyForALivingPlayer) {
  Build(2, {kInReach, kFarAway});
  StartPlay();
  player->ReleaseTheHammer();
  EXPECT_FALSE(player->move);
  RunUntil([this] { return player->move; }, 2.0f);
  EXPECT_EQ(player->points, 2);

  player->DieWithPoints();
  player->ReleaseTheHammer();
  RunFor(1.0f);
  EXPECT_EQ(puff->PlayCount(), 1);
}

// Turning works on the transform alone, while walking needs the character controller. By the time
// it is enabled again the player already faces +x, so that is the way it goes.
TEST_F(PlayerControllerTest, DisabledCharacterControllerTurnsButDoesNotWalk) {
  Build(1, {kFarAway});
  StartPlay();
  body->SetEnabled(false);
  FingerDown();
  SetJoystick({1.0f, 0.0f});
  Frames(20);
  EXPECT_LT(Angle(player->transform().Forward(), {1.0f, 0.0f, 0.0f}), 1.0f);
  EXPECT_NEAR(glm::length(Flat(player->transform().Position())), 0.0f, 1e-5f);

  player->EnableCharController();
  EXPECT_TRUE(rigidbody->constraints.IsFreezeAll());
  Frames(5);
  EXPECT_GT(player->transform().Position().x, 0.3f);
}

// Doubling changes the base scale as well as the present one, so later growth is multiplied by
// two: 3 points give (1 + 0.5 * 3) * 2 = 5. This routine has its own formula, separate from the
// scaler's.
TEST_F(PlayerControllerTest, DoubledPlayerGrowsFromTwiceTheBaseScale) {
  Build(1, {kFarAway});
  player->DoublePlayer();
  EXPECT_EQ(player->transform().LocalScale(), glm::vec3(2.0f));
  EXPECT_EQ(player->initialScale, 2.0f);
  player->points = 3;
  // Started after a frame, as the game does, so that the first step sees a frame time.
  Frames(1);
  player->scaleRoutine = player->StartRoutine(player->ScalePlayer(0.2f));
  // The first step runs at once; five frames later the scale is halfway from 2 to
  // (1 + 0.5 * 3) * 2 = 5.
  Frames(5);
  EXPECT_NEAR(player->transform().LocalScale().y, 3.5f, 1e-3f);
  RunUntil([this] { return !player->scaleRoutine; }, 1.0f);
  // Compared exactly, unlike the halfway value, so the last step has to set the target itself and
  // not a rounded sum.
  EXPECT_EQ(player->transform().LocalScale(), glm::vec3(5.0f));
}

// Scenery is hit through the same trigger as enemies, with no enemy needed in reach. Its pieces
// start kinematic and are released by the blow.
TEST_F(PlayerControllerTest, SwingBreaksSceneryInReachAndReleasesItsCoin) {
  Build(1, {kFarAway});
  World::Batch batch(world);
  GameObject& crate = world.CreateObject("Crate");
  crate.SetTag("envObj");
  crate.transform().SetPosition(kInReach);
  auto& box = crate.AddComponent<BoxCollider>();
  GameObject& piece = world.CreateObject("Plank", &crate.transform());
  auto& pieceBody = piece.AddComponent<RigidBody>();
  pieceBody.isKinematic = true;
  piece.AddComponent<BoxCollider>().size = glm::vec3(0.2f);
  GameObject& coin = world.CreateObject("Coin", &crate.transform());
  coin.SetActive(false);
  auto& scenery = crate.AddComponent<EnvObject>();
  scenery.bodies = {pieceBody};
  scenery.coinObject = coin;
  scenery.force = 100.0f;
  batch.Commit();
  scenery.giveCoins = true;

  StartPlay();
  Swing();
  EXPECT_FALSE(box.IsEnabled());
  EXPECT_FALSE(pieceBody.isKinematic);
  EXPECT_TRUE(coin.ActiveSelf());
  // The crate is switched off a few seconds later, and its children would vanish with it. Without
  // a parent the coin stays in the world to be collected.
  EXPECT_EQ(coin.transform().Parent(), nullptr);
  RunFor(4.5f);
  EXPECT_FALSE(crate.ActiveSelf());
  EXPECT_TRUE(coin.ActiveSelf());
}

}  // namespace
}  // namespace bonk::test
