// Reports between colliders that no solver moves (static scenery, kinematic bodies, triggers):
// their contacts are measured without Bullet's manifolds and must still reach the game as
// before, for enemies bumping each other, reach triggers on the floor and the like.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace bonk {
namespace {

class UnsimulatedContactTest : public PhysicsTest {
 protected:
  static Recorder& Log(GameObject& object) { return *object.GetComponent<Recorder>(); }
};

TEST_F(UnsimulatedContactTest, EnemiesWalkingIntoEachOtherBumpOnce) {
  // Side by side along x, so that each one's reach trigger stays off the other.
  GameObject& a = Enemy("A", {-1.5f, 0.0f, 0.0f});
  GameObject& b = Enemy("B", {1.5f, 0.0f, 0.0f});
  for (int i = 0; i < 40 && Log(a).enters.empty(); ++i) {
    a.transform().Translate({0.05f, 0.0f, 0.0f});
    b.transform().Translate({-0.05f, 0.0f, 0.0f});
    Step(1);
  }
  ASSERT_EQ(Log(a).enters, std::vector<std::string>{"B"});
  EXPECT_EQ(Log(b).enters, std::vector<std::string>{"A"});
  // They touched the step their capsules came within reach: less than one stride apart.
  const float gap = b.transform().Position().x - a.transform().Position().x - 0.9f;
  EXPECT_LE(gap, 0.01f);
  EXPECT_GT(gap, -0.1f);
  // Each side is pushed away from the other, and the point lies between them.
  const Collision& hitA = Log(a).collisions.front();
  ASSERT_FALSE(hitA.contacts.empty());
  EXPECT_LT(hitA.contacts.front().normal.x, -0.99f);
  EXPECT_NEAR(hitA.contacts.front().point.x,
              0.5f * (a.transform().Position().x + b.transform().Position().x), 0.06f);
  EXPECT_GT(hitA.contacts.front().point.y, 0.6f);
  EXPECT_LT(hitA.contacts.front().point.y, 1.5f);
  EXPECT_GT(Log(b).collisions.front().contacts.front().normal.x, 0.99f);

  // Standing together is no new contact; stepping apart and back is.
  Step(5);
  EXPECT_EQ(Log(a).enters.size(), 1u);
  a.transform().Translate({-1.0f, 0.0f, 0.0f});
  Step(2);
  a.transform().Translate({1.0f, 0.0f, 0.0f});
  Step(2);
  EXPECT_EQ(Log(a).enters.size(), 2u);
  EXPECT_EQ(Log(b).enters.size(), 2u);
}

TEST_F(UnsimulatedContactTest, ReachTriggerHearsTheEnemyAheadButNotItsOwnBody) {
  GameObject& a = Enemy("A", {0.0f, 0.0f, 0.0f});
  GameObject& b = Enemy("B", {0.0f, 0.0f, 2.6f});  // capsule inside A's reach, A's behind B's
  Step(3);
  // A's trigger overlaps B's capsule; B's trigger reaches further ahead, away from A.
  EXPECT_EQ(Log(a).stays, std::vector<std::string>(3, "B"));
  EXPECT_EQ(Log(b).stays, std::vector<std::string>(3, "A"));
  EXPECT_TRUE(Log(a).enters.empty());
}

TEST_F(UnsimulatedContactTest, ReachTriggerOnTheFloorReportsEveryStep) {
  GameObject& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  GameObject& enemy = Enemy("Enemy", {0.0f, 0.0f, 0.0f});
  Step(4);
  // The reach sphere dips below the floor's top; the lifted capsule stays clear of it.
  EXPECT_EQ(floorLog.stays, std::vector<std::string>(4, "Enemy"));
  EXPECT_EQ(Log(enemy).stays, std::vector<std::string>(4, "Floor"));
  EXPECT_TRUE(Log(enemy).enters.empty());
  EXPECT_TRUE(floorLog.enters.empty());

  // Lowered onto the floor the capsule starts touching it, once.
  enemy.transform().SetPosition({0.0f, -0.14f, 0.0f});
  Step(3);
  EXPECT_EQ(Log(enemy).enters, std::vector<std::string>{"Floor"});
  EXPECT_EQ(floorLog.enters, std::vector<std::string>{"Enemy"});
  EXPECT_GT(Log(enemy).collisions.front().contacts.front().normal.y, 0.99f);
}

TEST_F(UnsimulatedContactTest, EveryEnemyOfACrowdIsMeasuredAsItStands) {
  // Apart from each other on the floor, every other one lifted so that its reach sphere clears
  // it: a pair measured with another enemy's shapes would get the floor's answer wrong.
  GameObject& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  std::vector<GameObject*> row;
  std::vector<std::string> onFloor;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Enemy" + std::to_string(i);
    const float lift = i % 2 == 0 ? 0.0f : 0.5f;
    const glm::vec3 at(4.0f * static_cast<float>(i % 8) - 14.0f, lift,
                       4.0f * static_cast<float>(i / 8) - 8.0f);
    row.push_back(&Enemy(name, at));
    if (i % 2 == 0) {
      onFloor.push_back(name);
    }
  }
  for (int step = 0; step < 3; ++step) {
    floorLog.Clear();
    Step(1);
    std::vector<std::string> heard = floorLog.stays;
    std::sort(heard.begin(), heard.end());
    std::vector<std::string> expected = onFloor;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected) << "step " << step;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::size_t wanted = i % 2 == 0 ? static_cast<std::size_t>(step) + 1 : 0;
      EXPECT_EQ(Log(*row[i]).stays.size(), wanted) << row[i]->Name() << " step " << step;
    }
  }
}

TEST_F(UnsimulatedContactTest, DisabledColliderStopsReportingAndStartsAgain) {
  GameObject& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  GameObject& enemy = Enemy("Enemy", {0.0f, 0.0f, 0.0f});
  GameObject& other = Enemy("Other", {0.88f, 0.0f, 0.0f});  // capsules 0.02 into each other
  Step(2);
  ASSERT_EQ(Log(enemy).enters, std::vector<std::string>{"Other"});
  floorLog.Clear();

  auto* reach = enemy.GetComponent<SphereCollider>();
  auto* capsule = enemy.GetComponent<CapsuleCollider>();
  reach->SetEnabled(false);
  capsule->SetEnabled(false);
  Step(3);
  EXPECT_EQ(std::count(floorLog.stays.begin(), floorLog.stays.end(), "Enemy"), 0);
  EXPECT_EQ(Log(other).enters, std::vector<std::string>{"Enemy"});

  reach->SetEnabled(true);
  capsule->SetEnabled(true);
  floorLog.Clear();
  Step(2);
  EXPECT_EQ(std::count(floorLog.stays.begin(), floorLog.stays.end(), "Enemy"), 2);
  // The touch ended while disabled, so it begins again.
  EXPECT_EQ(Log(enemy).enters, (std::vector<std::string>{"Other", "Other"}));
  EXPECT_EQ(Log(other).enters, (std::vector<std::string>{"Enemy", "Enemy"}));
}

TEST_F(UnsimulatedContactTest, ReportsNameTheChildColliderThatTouches) {
  // A kinematic cart with a box on one child and a turned capsule on the other.
  GameObject& cart = Make("Cart", {0.0f, 0.0f, 0.0f});
  Body(cart, true);
  GameObject& left = world.CreateObject("Left", &cart.transform());
  left.transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  Box(left, glm::vec3(1.0f));
  GameObject& right = world.CreateObject("Right", &cart.transform());
  right.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  right.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  Capsule(right, 0.3f, 2.0f);  // lies along x: from 1 to 3
  GameObject& post = Make("Post", {3.55f, 0.0f, 0.0f});
  Sphere(post, 0.5f);
  auto& postLog = post.AddComponent<Recorder>();
  Step(2);
  EXPECT_TRUE(postLog.enters.empty());  // the capsule's end is 0.05 short of the post

  cart.transform().SetPosition({0.1f, 0.0f, 0.0f});
  Step(2);
  ASSERT_EQ(postLog.enters, std::vector<std::string>{"Right"});
  EXPECT_EQ(postLog.collisions.front().rigidbody(), cart.GetComponent<RigidBody>());
  const ContactPoint& contact = postLog.collisions.front().contacts.front();
  EXPECT_GT(contact.normal.x, 0.99f);  // the post is pushed away from the cart
  EXPECT_NEAR(contact.separation, -0.05f, 1e-3f);
}

TEST_F(UnsimulatedContactTest, CapsulesLyingAlongTheirAxisReachThatFar) {
  GameObject& log = Make("Log", {0.0f, 0.0f, 0.0f});
  Body(log, true);
  Capsule(log, 0.5f, 3.0f).direction = 0;  // from x -1.5 to 1.5
  auto& logLog = log.AddComponent<Recorder>();
  GameObject& stone = Make("Stone", {1.9f, 0.0f, 0.0f});
  Sphere(stone, 0.45f);  // 0.05 into the log's end
  GameObject& pebble = Make("Pebble", {0.0f, 0.0f, 1.9f});
  Sphere(pebble, 0.45f);  // beside the log: 0.95 short of it
  Step(2);
  EXPECT_EQ(logLog.enters, std::vector<std::string>{"Stone"});
}

// Kinematic or static movers against kinematic or static partners, every pairing of shapes
// the exact tests know: approach, touch once, part, touch again.
struct Pairing {
  const char* name;
  int mover;  // 0 sphere, 1 capsule, 2 box
  int still;
  bool stillKinematic;
};

class PairingTest : public UnsimulatedContactTest, public ::testing::WithParamInterface<Pairing> {
 protected:
  // Each shape reaches 0.5 from its centre along x.
  void Shape(GameObject& object, int kind) {
    switch (kind) {
      case 0:
        Sphere(object, 0.5f);
        break;
      case 1:
        Capsule(object, 0.5f, 2.0f);
        break;
      default:
        Box(object, glm::vec3(1.0f));
        break;
    }
  }
};

TEST_P(PairingTest, TouchesBeginOnceAndAgainAfterParting) {
  const Pairing& pairing = GetParam();
  GameObject& still = Make("Still", {0.0f, 0.0f, 0.0f});
  if (pairing.stillKinematic) {
    Body(still, true);
  }
  Shape(still, pairing.still);
  auto& stillLog = still.AddComponent<Recorder>();
  GameObject& mover = Make("Mover", {3.0f, 0.0f, 0.0f});
  Body(mover, true);
  Shape(mover, pairing.mover);
  auto& moverLog = mover.AddComponent<Recorder>();

  Step(2);
  mover.transform().SetPosition({1.02f, 0.0f, 0.0f});  // 0.02 apart: not yet
  Step(2);
  EXPECT_TRUE(moverLog.enters.empty());
  mover.transform().SetPosition({0.95f, 0.0f, 0.0f});
  Step(3);
  ASSERT_EQ(moverLog.enters, std::vector<std::string>{"Still"});
  EXPECT_EQ(stillLog.enters, std::vector<std::string>{"Mover"});
  const ContactPoint& contact = moverLog.collisions.front().contacts.front();
  EXPECT_GT(contact.normal.x, 0.99f);
  EXPECT_NEAR(contact.separation, -0.05f, 1e-3f);
  // On one side's surface or the other's: where they overlap, from 0.45 to 0.5.
  EXPECT_GT(contact.point.x, 0.45f - 1e-3f);
  EXPECT_LT(contact.point.x, 0.5f + 1e-3f);

  mover.transform().SetPosition({3.0f, 0.0f, 0.0f});
  Step(2);
  mover.transform().SetPosition({0.95f, 0.0f, 0.0f});
  Step(2);
  EXPECT_EQ(moverLog.enters.size(), 2u);
  EXPECT_EQ(stillLog.enters.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PairingTest,
                         ::testing::Values(Pairing{"SphereOnStaticSphere", 0, 0, false},
                                           Pairing{"SphereOnKinematicCapsule", 0, 1, true},
                                           Pairing{"SphereOnStaticBox", 0, 2, false},
                                           Pairing{"CapsuleOnKinematicSphere", 1, 0, true},
                                           Pairing{"CapsuleOnStaticCapsule", 1, 1, false},
                                           Pairing{"CapsuleOnKinematicBox", 1, 2, true},
                                           Pairing{"BoxOnStaticSphere", 2, 0, false},
                                           Pairing{"BoxOnKinematicCapsule", 2, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsimulatedContactTest, BallMadeKinematicWhileRestingKeepsItsContact) {
  Floor();
  GameObject& ball = Make("Ball", {0.0f, 1.0f, 0.0f});
  auto& body = Body(ball, false);
  Sphere(ball, 0.5f);
  auto& log = ball.AddComponent<Recorder>();
  Step(100);  // falls and rests, measured by Bullet
  ASSERT_EQ(log.enters, std::vector<std::string>{"Floor"});
  body.isKinematic = true;  // from now on measured without Bullet's manifold
  Step(10);
  EXPECT_EQ(log.enters.size(), 1u);
  ball.transform().SetPosition({0.0f, 2.0f, 0.0f});
  Step(2);
  ball.transform().SetPosition({0.0f, 0.5f, 0.0f});
  Step(2);
  EXPECT_EQ(log.enters.size(), 2u);
}

}  // namespace
}  // namespace bonk
