// Breakable scenery with real physics: a hit window breaks it once, its pieces fly along the
// diagonal and shrink away after three seconds, the object hides, and its coin comes out only
// when the object was drawn to give one.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "EnvObjectScenery.h"

namespace bonk::test {
namespace {

// The crate's box is one unit high and the floor's top is at 0, so a centre at 0.5 stands it on
// the floor.
const glm::vec3 kAt{0.0f, 0.5f, 0.0f};
const glm::vec3 kDiagonal = glm::normalize(glm::vec3(1.0f));

class EnvObjectTest : public SceneryTest {
 protected:
  // Takes a copy in piece order, so two snapshots can be compared index by index.
  static std::vector<glm::vec3> Positions(const EnvObject& scenery) {
    std::vector<glm::vec3> positions;
    for (const Ref<RigidBody>& piece : scenery.bodies) {
      positions.push_back(piece->transform().Position());
    }
    return positions;
  }
  static GameObject& Coin(const EnvObject& scenery) { return *scenery.coinObject; }
};

// No frame is run: the draw is already made when MakeBreakable returns. An even chance gives about
// 100 of 200 with a spread near 7, so the limits of 70 and 130 leave over four spreads on each
// side.
TEST_F(EnvObjectTest, AboutHalfOfTheObjectsAreDrawnToGiveACoin) {
  int giving = 0;
  constexpr int kCount = 200;
  for (int i = 0; i < kCount; ++i) {
    giving += MakeBreakable("Crate", kAt + glm::vec3(0.0f, 0.0f, 3.0f * i), 1).giveCoins ? 1 : 0;
  }
  EXPECT_GT(giving, 70);
  EXPECT_LT(giving, 130);
}

TEST_F(EnvObjectTest, AHitWindowCatchesTheObjectOnceAndLaterWindowsNever) {
  EnvObject& crate = MakeBreakable("Crate", kAt);
  // The ball of radius 1 around z = -1 reaches z = 0, half a unit past the crate's near face at
  // -0.5, so they overlap from the start and only the closed window keeps the count at 0.
  HammerWindow& hammer = MakeHammer(kAt + glm::vec3(0.0f, 0.0f, -1.0f));
  Frames(2);
  EXPECT_EQ(hammer.caught, 0);

  // A window of five physics steps, like the player's 0.1 s.
  hammer.open = true;
  Frames(5);
  hammer.open = false;
  // One catch in five steps, because breaking switches off the crate's own collider. The pieces
  // carry no "envObj" tag, so the hammer does not count them either.
  EXPECT_EQ(hammer.caught, 1);
  EXPECT_FALSE(crate.gameObject().GetComponent<BoxCollider>()->IsEnabled());
  EXPECT_TRUE(crate.IsBroken());

  Frames(10);
  hammer.open = true;
  Frames(10);
  EXPECT_EQ(hammer.caught, 1);
}

TEST_F(EnvObjectTest, PiecesAreThrownAlongTheDiagonalWithRandomStrengths) {
  EnvObject& crate = MakeBreakable("Crate", kAt, 5);
  Frames(1);
  crate.ExplodeTheObject();
  // Impulse = (1, 1, 1) * r * force * step time on a body of mass 1.
  const float strongest = crate.force * kFrame * std::sqrt(3.0f);
  std::vector<float> speeds;
  for (const Ref<RigidBody>& piece : crate.bodies) {
    EXPECT_FALSE(piece->isKinematic);
    const glm::vec3 v = piece->Velocity();
    const float speed = glm::length(v);
    speeds.push_back(speed);
    // With force 500 and a 0.02 s step, the bound is 10 along each axis, about 17.3 in length.
    EXPECT_LE(speed, strongest + 1e-3f);
    // A piece that drew almost no strength has no meaningful direction, and dividing by its speed
    // would only magnify rounding. The absolute value accepts a throw either way along the
    // diagonal.
    if (speed > 1e-3f) {
      EXPECT_GT(std::abs(glm::dot(v / speed, kDiagonal)), 0.9999f);
    }
  }
  // Every piece draws its own strength.
  EXPECT_NE(speeds[0], speeds[1]);
  EXPECT_NE(speeds[1], speeds[2]);

  const std::vector<glm::vec3> before = Positions(crate);
  RunFor(0.5f);
  const std::vector<glm::vec3> after = Positions(crate);
  int moved = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    moved += glm::distance(before[i], after[i]) > 0.2f ? 1 : 0;
  }
  // Three of five is enough, since a weak draw may leave a piece close to where it was.
  EXPECT_GE(moved, 3);
}

TEST_F(EnvObjectTest, ASecondBreakDoesNothing) {
  EnvObject& crate = MakeBreakable("Crate", kAt);
  crate.giveCoins = true;
  Frames(1);
  crate.ExplodeTheObject();
  std::vector<glm::vec3> velocities;
  for (const Ref<RigidBody>& piece : crate.bodies) {
    velocities.push_back(piece->Velocity());
  }
  // Draws from a copy of the generator, which reveals the next value without using it up. If the
  // second break drew even once, the shared generator would give a different value at the end.
  const float nextRandom = RandomGenerator(Random::Generator()).Value();

  crate.ExplodeTheObject();
  for (std::size_t i = 0; i < velocities.size(); ++i) {
    EXPECT_EQ(crate.bodies[i]->Velocity(), velocities[i]);
  }
  // No strength was drawn again.
  EXPECT_EQ(Random::Value(), nextRandom);
}

TEST_F(EnvObjectTest, AfterThreeSecondsThePiecesShrinkFromOneToNothingAndTheObjectHides) {
  EnvObject& crate = MakeBreakable("Crate", kAt);
  // Pieces shrink from 1 whatever their scale before.
  crate.bodies[1]->transform().SetLocalScale(glm::vec3(2.0f));
  Frames(1);
  const double broke = world.ElapsedTime();
  crate.ExplodeTheObject();
  RunFor(2.9f);
  EXPECT_FALSE(crate.bodies[0]->isKinematic);
  EXPECT_EQ(crate.bodies[1]->transform().LocalScale(), glm::vec3(2.0f));

  // Turning kinematic marks the start of the shrink. The wait begins at 2.9 s, so the change
  // should come within a few frames.
  RunUntil([&] { return crate.bodies[0]->isKinematic; }, 0.5f);
  EXPECT_NEAR(world.ElapsedTime() - broke, 3.0, 0.03);
  for (const Ref<RigidBody>& piece : crate.bodies) {
    EXPECT_TRUE(piece->isKinematic);
    EXPECT_FALSE(piece->gameObject().GetComponent<MeshCollider>()->IsEnabled());
    EXPECT_LE(piece->transform().LocalScale().x, 1.0f);
  }
  // Follows the piece that was scaled to 2, so the values show the shrink starting from 1 and not
  // from the old scale.
  float last = crate.bodies[1]->transform().LocalScale().x;
  while (crate.gameObject().ActiveSelf()) {
    ASSERT_LT(world.ElapsedTime() - broke, 4.2) << "never hidden";
    world.Tick(kFrame);
    // The frame that hides the object skips the scale checks, so last keeps the final scale seen
    // while it was still shown.
    if (!crate.gameObject().ActiveSelf()) {
      break;
    }
    const glm::vec3 scale = crate.bodies[1]->transform().LocalScale();
    EXPECT_LT(scale.x, last);
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.x, scale.z);
    last = scale.x;
  }
  EXPECT_NEAR(world.ElapsedTime() - broke, 4.0, 0.05);
  // A shrink from 1 to 0 over one second loses 0.02 a frame on average, so the last visible scale
  // should be about one such step.
  EXPECT_LT(last, 0.03f);
}

TEST_F(EnvObjectTest, AGivingObjectReleasesItsCoinWhereItWasAndTheCoinOutlivesIt) {
  EnvObject& crate = MakeBreakable("Crate", kAt);
  crate.giveCoins = true;
  GameObject& coin = Coin(crate);
  // The world position is taken while the coin is still a child, and compared before another frame
  // runs, so gravity has not yet moved it.
  const glm::vec3 inside = coin.transform().Position();
  Frames(1);
  crate.ExplodeTheObject();
  EXPECT_TRUE(coin.ActiveInHierarchy());
  EXPECT_EQ(coin.transform().Parent(), nullptr);
  EXPECT_LT(glm::distance(coin.transform().Position(), inside), 1e-5f);

  // Runs past the hiding at about four seconds. The coin has no parent by then, so it stays
  // active.
  RunFor(4.5f);
  EXPECT_FALSE(crate.gameObject().ActiveSelf());
  EXPECT_TRUE(coin.ActiveInHierarchy());
}

TEST_F(EnvObjectTest, AnObjectWithoutACoinKeepsItHiddenAndItGoesWithTheObject) {
  EnvObject& crate = MakeBreakable("Crate", kAt);
  // Overrides the random draw made when the crate was built, so the outcome does not depend on the
  // seed.
  crate.giveCoins = false;
  GameObject& coin = Coin(crate);
  Frames(1);
  crate.ExplodeTheObject();
  EXPECT_FALSE(coin.ActiveSelf());
  EXPECT_EQ(coin.transform().Parent(), &crate.transform());
  RunFor(4.5f);
  EXPECT_FALSE(crate.gameObject().ActiveSelf());
  EXPECT_FALSE(coin.ActiveInHierarchy());
}

}  // namespace
}  // namespace bonk::test
