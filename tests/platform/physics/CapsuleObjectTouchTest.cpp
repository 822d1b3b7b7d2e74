// The character's own touch test must find what Bullet's contact test finds: the same objects
// and parts touched, facing the same way; what it cannot settle is left to Bullet.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/physics/CapsuleObjectTouch.h"

namespace bonk {
namespace {

// Bullet's deepest point between the probe and one object, and the part it lies on.
class Deepest final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit Deepest(const btCollisionObject& probe) : probe_(probe) {
    // Points a little apart are reported too, so that near misses can be told apart.
    m_closestDistanceThreshold = 0.01f;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int firstIndex, const btCollisionObjectWrapper*, int,
                           int secondIndex) override {
    if (point.getDistance() >= distance) {
      return 0.0f;
    }
    const bool probeFirst = first->getCollisionObject() == &probe_;
    distance = point.getDistance();
    part = probeFirst ? secondIndex : firstIndex;
    normal = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    return 0.0f;
  }

  btScalar distance = 1.0f;
  int part = -2;
  btVector3 normal{0.0f, 0.0f, 0.0f};

 private:
  const btCollisionObject& probe_;
};

class CapsuleObjectTouchTest : public ::testing::Test {
 protected:
  CapsuleObjectTouchTest()
      : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
    enemy_.addChildShape(btTransform(btQuaternion::getIdentity(), {0.0f, 1.0f, 0.0f}), &body_);
    pair_.addChildShape(btTransform::getIdentity(), &crate_);
    pair_.addChildShape(btTransform(btQuaternion::getIdentity(), {0.0f, 1.2f, 0.0f}), &ball_);
    for (const btVector3& corner : {btVector3(-0.5f, 0.0f, -0.5f), btVector3(0.5f, 0.0f, -0.5f),
                                    btVector3(0.0f, 0.0f, 0.5f), btVector3(0.0f, 0.8f, 0.0f)}) {
      hull_.addPoint(corner);
    }
  }

  struct Both {
    Deepest bullet;
    CapsuleTouch ours;
  };

  Both Touch(btCollisionShape& shape, const btTransform& pose, const btVector3& at) {
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(pose);
    btCollisionObject probe;
    probe.setCollisionShape(&probe_);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    Both both{Deepest(probe), CapsuleObjectTouch(probe_, probe.getWorldTransform(), object)};
    world_.contactPairTest(&probe, &object, both.bullet);
    return both;
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  // The player's capsule grown by its touch reach.
  btCapsuleShape probe_{0.55f, 1.1f};
  btBoxShape crate_{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape floor_{btVector3(90.0f, 0.75f, 90.0f)};
  btBoxShape wall_{btVector3(0.25f, 2.0f, 6.0f)};
  btSphereShape ball_{0.4f};
  btCapsuleShape coin_{0.3f, 0.2f};
  btCapsuleShape body_{0.5f, 1.0f};
  btCompoundShape enemy_{true, 1};
  btCompoundShape pair_{true, 2};
  btConvexHullShape hull_;
};

TEST_F(CapsuleObjectTouchTest, RandomPlacementsAgreeWithBullet) {
  btCollisionShape* const shapes[] = {&crate_, &floor_, &wall_, &ball_, &coin_, &enemy_};
  std::mt19937 random(9);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  int touching = 0;
  int compared = 0;
  for (int i = 0; i < 3000; ++i) {
    btCollisionShape& shape = *shapes[i % 6];
    const btTransform pose(
        btQuaternion(angle(random), 0.3f * angle(random), 0.0f),
        btVector3(unit(random), unit(random) - (&shape == &floor_ ? 1.3f : 0.0f), unit(random)));
    const btVector3 at(1.4f * unit(random), 1.0f + unit(random), 1.4f * unit(random));
    const Both both = Touch(shape, pose, at);
    // Right at the surface either answer is fair; deep inside is never where a character
    // stands, and Bullet's way out there is rough.
    if (!both.ours.settled || std::abs(both.bullet.distance) < 1e-3f ||
        both.bullet.distance < -0.2f) {
      continue;
    }
    ++compared;
    const std::string what = "case " + std::to_string(i);
    ASSERT_EQ(both.ours.touching, both.bullet.distance < 0.0f) << what;
    if (!both.ours.touching) {
      continue;
    }
    ++touching;
    EXPECT_EQ(both.ours.part, both.bullet.part) << what;
    EXPECT_GT(both.ours.normal.dot(both.bullet.normal), 0.99f) << what;
  }
  EXPECT_GT(compared, 2000);
  EXPECT_GT(touching, compared / 12);
  EXPECT_LT(touching, compared * 4 / 5);
}

// Hulls and compounds of several parts are left to Bullet, as are cores that overlap.
TEST_F(CapsuleObjectTouchTest, LeavesOtherShapesToBullet) {
  const btTransform pose(btQuaternion::getIdentity(), btVector3(0.0f, 0.0f, 0.0f));
  EXPECT_FALSE(Touch(hull_, pose, {0.6f, 1.0f, 0.0f}).ours.settled);
  EXPECT_FALSE(Touch(pair_, pose, {0.6f, 1.0f, 0.0f}).ours.settled);
  EXPECT_FALSE(Touch(crate_, pose, {0.1f, 0.5f, 0.0f}).ours.settled);
  EXPECT_FALSE(Touch(enemy_, pose, {0.0f, 1.0f, 0.0f}).ours.settled);
  EXPECT_TRUE(Touch(enemy_, pose, {0.8f, 1.0f, 0.0f}).ours.settled);
}

}  // namespace
}  // namespace bonk
