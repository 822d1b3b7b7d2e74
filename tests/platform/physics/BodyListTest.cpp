// Bodies leaving the simulation from anywhere in the crowd: the ones that stay keep falling and
// landing, the ones that left stay where they were, and the ones that come back fall again.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

constexpr float kDropHeight = 4.0f;
constexpr float kRestHeight = 0.5f;

class BodyListTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Floor();
    for (int i = 0; i < kCrates; ++i) {
      GameObject& crate = Make("Crate" + std::to_string(i),
                               {2.0f * static_cast<float>(i) - 10.0f, kDropHeight, 0.0f});
      Box(crate, {1.0f, 1.0f, 1.0f});
      crates.push_back(&Body(crate, false));
    }
  }

  float Height(int i) const {
    return crates[static_cast<std::size_t>(i)]->transform().Position().y;
  }

  static constexpr int kCrates = 10;
  std::vector<RigidBody*> crates;
};

// Which crates leave after a few steps, by place in the crowd: the first, the last, the middle,
// several together.
class LeavingTest : public BodyListTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(LeavingTest, StayersLandAndLeaversStayPut) {
  Step(3);
  const std::vector<int>& leaving = GetParam();
  std::vector<float> leftAt(kCrates, 0.0f);
  for (const int i : leaving) {
    leftAt[static_cast<std::size_t>(i)] = Height(i);
    crates[static_cast<std::size_t>(i)]->SetEnabled(false);
  }
  Step(150);
  for (int i = 0; i < kCrates; ++i) {
    const bool left = std::find(leaving.begin(), leaving.end(), i) != leaving.end();
    const float expected = left ? leftAt[static_cast<std::size_t>(i)] : kRestHeight;
    EXPECT_NEAR(Height(i), expected, 0.05f) << "crate " << i;
  }
  // Back in the simulation, the leavers fall from where they were held.
  for (const int i : leaving) {
    crates[static_cast<std::size_t>(i)]->SetEnabled(true);
  }
  Step(150);
  for (int i = 0; i < kCrates; ++i) {
    EXPECT_NEAR(Height(i), kRestHeight, 0.05f) << "crate " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Places, LeavingTest,
                         ::testing::Values(std::vector<int>{0}, std::vector<int>{9},
                                           std::vector<int>{4}, std::vector<int>{0, 9, 4},
                                           std::vector<int>{9, 8, 7, 0, 1},
                                           std::vector<int>{1, 3, 5, 7, 9}));

// The first crate leaves and comes back while the last leaves: the one that came back takes
// the last one's old place among the bodies, and must keep falling when the last one goes.
TEST_F(BodyListTest, CrateBackInTheLastOnesPlaceKeepsFalling) {
  Step(3);
  crates.front()->SetEnabled(false);
  Step(1);
  crates.front()->SetEnabled(true);
  Step(1);
  const float lastAt = Height(kCrates - 1);
  crates.back()->SetEnabled(false);
  Step(150);
  for (int i = 0; i + 1 < kCrates; ++i) {
    EXPECT_NEAR(Height(i), kRestHeight, 0.05f) << "crate " << i;
  }
  EXPECT_NEAR(Height(kCrates - 1), lastAt, 0.05f) << "the last crate left in the air";
}

// Crates held kinematic mid-air and let go again, some of them twice, while others leave:
// each switch takes the body out and puts it back, and every crate still lands.
TEST_F(BodyListTest, CratesHeldAndLetGoWhileOthersLeaveAllLand) {
  Step(3);
  for (const int i : {2, 7, 0}) {
    crates[static_cast<std::size_t>(i)]->isKinematic = true;
  }
  Step(1);
  crates[5]->SetEnabled(false);
  crates[9]->SetEnabled(false);
  Step(1);
  const float held = Height(7);
  crates[0]->isKinematic = false;
  Step(20);
  EXPECT_NEAR(Height(7), held, 1e-4f) << "a held crate does not fall";
  crates[2]->isKinematic = false;
  crates[7]->isKinematic = false;
  crates[5]->SetEnabled(true);
  Step(1);
  crates[2]->isKinematic = true;
  Step(1);
  crates[2]->isKinematic = false;
  crates[9]->SetEnabled(true);
  Step(200);
  for (int i = 0; i < kCrates; ++i) {
    EXPECT_NEAR(Height(i), kRestHeight, 0.05f) << "crate " << i;
  }
}

}  // namespace
}  // namespace bonk
