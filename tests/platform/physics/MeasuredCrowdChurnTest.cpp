// A crowd of kinematic enemies whose members come and go between steps: each step's pairs must
// be measured with the shapes of the objects that are there now, never with those of an object
// that left (its broadphase handle may well come back for a newcomer), and pairs with a body
// the solver moves must still go to Bullet.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class MeasuredCrowdChurnTest : public PhysicsTest {
 protected:
  static glm::vec3 Spot(int i, bool lifted) {
    return {4.0f * static_cast<float>(i % 8) - 14.0f, lifted ? 0.5f : 0.0f,
            4.0f * static_cast<float>(i / 8) - 8.0f};
  }

  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(MeasuredCrowdChurnTest, NewcomersInTheSpotsOfThoseWhoLeftAreMeasuredAsThemselves) {
  GameObject& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  constexpr int kCrowd = 40;
  std::vector<GameObject*> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    crowd.push_back(&Enemy("First" + std::to_string(i), Spot(i, i % 2 == 1)));
  }
  Step(1);
  for (int round = 0; round < 4; ++round) {
    // Every other round a different half leaves; the newcomers stand the other way up from
    // the ones they replace, so old shapes would give the floor the wrong answer.
    std::vector<std::string> onFloor;
    for (int i = 0; i < kCrowd; ++i) {
      const bool leaves = (i + round) % 2 == 0;
      const bool wasLifted = crowd[static_cast<std::size_t>(i)]->transform().Position().y > 0.25f;
      if (leaves) {
        world.DestroyImmediate(*crowd[static_cast<std::size_t>(i)]);
        const std::string name = "Round" + std::to_string(round) + "_" + std::to_string(i);
        crowd[static_cast<std::size_t>(i)] = &Enemy(name, Spot(i, !wasLifted));
        if (wasLifted) {
          onFloor.push_back(name);
        }
      } else if (!wasLifted) {
        onFloor.push_back(crowd[static_cast<std::size_t>(i)]->Name());
      }
    }
    for (int step = 0; step < 2; ++step) {
      floorLog.Clear();
      for (GameObject* enemy : crowd) {
        enemy->GetComponent<Recorder>()->Clear();
      }
      Step(1);
      EXPECT_EQ(Sorted(floorLog.stays), Sorted(onFloor)) << "round " << round << " step " << step;
      for (GameObject* enemy : crowd) {
        const bool down = enemy->transform().Position().y < 0.25f;
        const std::vector<std::string> floorOnly =
            down ? std::vector<std::string>{"Floor"} : std::vector<std::string>{};
        EXPECT_EQ(enemy->GetComponent<Recorder>()->stays, floorOnly)
            << enemy->Name() << " round " << round << " step " << step;
      }
    }
  }
}

TEST_F(MeasuredCrowdChurnTest, BallFallingThroughTheCrowdStillGoesToTheSolver) {
  // A dynamic ball among measured enemies: its pairs with them are Bullet's, and it must land
  // on the floor and report entering it while the crowd around it keeps reporting.
  GameObject& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 16; ++i) {
    crowd.push_back(&Enemy("Enemy" + std::to_string(i), Spot(i, false)));
  }
  GameObject& ball = Make("Ball", {-12.0f, 3.0f, -6.0f});
  Body(ball, false);
  Sphere(ball, 0.3f);
  auto& ballLog = ball.AddComponent<Recorder>();
  for (int i = 0; i < 120 && ballLog.enters.empty(); ++i) {
    floorLog.Clear();
    Step(1);
    ASSERT_EQ(floorLog.stays.size(), crowd.size()) << "step " << i;
  }
  ASSERT_EQ(ballLog.enters, std::vector<std::string>{"Floor"});
  EXPECT_NEAR(ball.transform().Position().y, 0.3f, 0.05f);
  // Making one enemy dynamic hands its pairs to the solver too: it falls onto the floor.
  crowd.front()->GetComponent<RigidBody>()->isKinematic = false;
  crowd.front()->transform().SetPosition({-14.0f, 1.0f, -8.0f});
  auto& firstLog = *crowd.front()->GetComponent<Recorder>();
  firstLog.Clear();
  for (int i = 0; i < 120 && firstLog.enters.empty(); ++i) {
    Step(1);
  }
  EXPECT_EQ(firstLog.enters, std::vector<std::string>{"Floor"});
}

}  // namespace
}  // namespace bonk
