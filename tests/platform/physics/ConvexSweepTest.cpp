// The character's sweep finds its candidates its own way; it must try exactly the objects
// Bullet's own sweep tries, in the same order, or ties between equally close hits and the
// hits themselves could come out differently.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/CapsuleObjectCast.h"
#include "platform/physics/ConvexSweep.h"

namespace bonk {
namespace {

// Everything a sweep did: the objects it asked about and the hits it was given, in order.
class RecordingCallback final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  RecordingCallback(const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    asked.push_back(proxy->m_clientObject);
    return ClosestConvexResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    hits.emplace_back(result.m_hitCollisionObject, result.m_hitFraction);
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  mutable std::vector<const void*> asked;
  std::vector<std::pair<const void*, btScalar>> hits;
};

struct Cast {
  btVector3 from;
  btVector3 to;
};

// One cast as Bullet's own sweep saw it and as ours did.
struct BothSweeps {
  RecordingCallback bullet;
  RecordingCallback ours;
};

class ConvexSweepTest : public ::testing::Test {
 protected:
  BothSweeps Sweep(const btConvexShape& shape, const btVector3& start, const btVector3& end,
                   ObjectCast cast = BulletObjectCast) {
    const btTransform from(btQuaternion::getIdentity(), start);
    const btTransform to(btQuaternion::getIdentity(), end);
    BothSweeps both{RecordingCallback(start, end), RecordingCallback(start, end)};
    world_.convexSweepTest(&shape, from, to, both.bullet);
    ConvexSweep(world_, shape, from, to, both.ours, cast);
    return both;
  }

  ConvexSweepTest()
      : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
    world_.setForceUpdateAllAabbs(false);
    mesh_.addTriangle({-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -6.0f}, {-6.0f, 0.0f, 6.0f});
    mesh_.addTriangle({6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f}, {-6.0f, 0.0f, 6.0f});
    floor_ = std::make_unique<btBvhTriangleMeshShape>(&mesh_, true);
    compound_.addChildShape(btTransform(btQuaternion::getIdentity(), {0.0f, 0.5f, 0.0f}), &box_);
    compound_.addChildShape(btTransform(btQuaternion::getIdentity(), {0.0f, 1.5f, 0.0f}), &ball_);
  }

  void Add(btCollisionShape& shape, const btVector3& at) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setWorldTransform(btTransform(btQuaternion(0.0f, 0.3f, 0.0f), at));
    // Left alone, like the game's scenery: only what is moved gets its bounds updated.
    object->forceActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(object.get());
    objects_.push_back(std::move(object));
  }

  // A small arena: a mesh floor, scattered props, pairs of props on the very same spot (their
  // hits tie), and some props that keep moving so both of the broadphase's trees hold leaves.
  void BuildArena() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(-5.0f, 5.0f);
    Add(*floor_, {0.0f, 0.0f, 0.0f});
    btCollisionShape* const shapes[] = {&box_, &ball_, &pillar_, &compound_};
    for (int i = 0; i < 40; ++i) {
      const btVector3 at(spot(random), 0.6f + 0.05f * static_cast<float>(i % 7), spot(random));
      Add(*shapes[i % 4], at);
      if (i % 5 == 0) {
        Add(*shapes[i % 4], at);
      }
    }
    for (int frame = 0; frame < 6; ++frame) {
      for (std::size_t i = 1; i < objects_.size(); i += 3) {
        btTransform moved = objects_[i]->getWorldTransform();
        moved.getOrigin() += btVector3(0.01f, 0.0f, -0.01f);
        objects_[i]->setWorldTransform(moved);
        world_.updateSingleAabb(objects_[i].get());
      }
      world_.performDiscreteCollisionDetection();
    }
  }

  std::vector<Cast> Casts() const {
    std::vector<Cast> casts;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spot(-6.0f, 6.0f);
    std::uniform_real_distribution<float> reach(-2.0f, 2.0f);
    for (int i = 0; i < 300; ++i) {
      const btVector3 from(spot(random), 1.2f + 0.5f * reach(random), spot(random));
      btVector3 delta(reach(random), 0.5f * reach(random), reach(random));
      // Straight along an axis too: Bullet's ray setup treats zero components apart.
      if (i % 4 == 1) {
        delta = btVector3(0.0f, -1.5f, 0.0f);
      } else if (i % 4 == 2) {
        delta = btVector3(delta.x(), 0.0f, 0.0f);
      }
      casts.push_back({from, from + delta});
    }
    return casts;
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  btTriangleMesh mesh_;
  std::unique_ptr<btBvhTriangleMeshShape> floor_;
  btBoxShape box_{btVector3(0.4f, 0.5f, 0.3f)};
  btSphereShape ball_{0.35f};
  btCapsuleShape pillar_{0.3f, 1.2f};
  btCompoundShape compound_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

TEST_F(ConvexSweepTest, TriesTheSameObjectsInTheSameOrderAsBullet) {
  BuildArena();
  ASSERT_GT(broadphase_.m_sets[0].m_leaves, 0);
  ASSERT_GT(broadphase_.m_sets[1].m_leaves, 0);
  const btCapsuleShape character(0.35f, 1.0f);
  int hitting = 0;
  for (const Cast& cast : Casts()) {
    const auto [expected, actual] = Sweep(character, cast.from, cast.to);

    ASSERT_EQ(actual.asked, expected.asked)
        << "from " << cast.from.x() << " " << cast.from.y() << " " << cast.from.z();
    ASSERT_EQ(actual.hits, expected.hits);
    EXPECT_EQ(actual.m_hitCollisionObject, expected.m_hitCollisionObject);
    EXPECT_EQ(actual.m_closestHitFraction, expected.m_closestHitFraction);
    hitting += expected.hasHit() ? 1 : 0;
  }
  // The casts must be worth comparing: many hit something, and not every one does.
  EXPECT_GT(hitting, 100);
  EXPECT_LT(hitting, 300);
}

// With the character's own cast for simple shapes the sweep still asks about the same objects,
// and stops at the same one at nearly the same place: only near ties may go either way.
TEST_F(ConvexSweepTest, CapsuleCastSweepStopsWhereBulletsDoes) {
  BuildArena();
  const btCapsuleShape character(0.35f, 1.0f);
  int hitting = 0;
  for (const Cast& cast : Casts()) {
    const auto [expected, actual] = Sweep(character, cast.from, cast.to, CapsuleObjectCast);
    const std::string where = "from " + std::to_string(cast.from.x()) + " " +
                              std::to_string(cast.from.y()) + " " + std::to_string(cast.from.z());

    ASSERT_EQ(actual.asked, expected.asked) << where;
    ASSERT_EQ(actual.hasHit(), expected.hasHit()) << where;
    if (!expected.hasHit()) {
      continue;
    }
    ++hitting;
    const btScalar length = (cast.to - cast.from).length();
    EXPECT_NEAR(actual.m_closestHitFraction * length, expected.m_closestHitFraction * length,
                0.0025f)
        << where;
    if (actual.m_hitCollisionObject != expected.m_hitCollisionObject) {
      // Another object met at the same moment, such as a prop's twin on the same spot.
      continue;
    }
    EXPECT_GT(actual.m_hitNormalWorld.dot(expected.m_hitNormalWorld), 0.99f) << where;
  }
  EXPECT_GT(hitting, 100);
}

// Casts that stop just short of something, or just reach it: what counts as a hit there is
// Bullet's own call, and the candidates found here must leave it the same.
TEST_F(ConvexSweepTest, CastsEndingJustShortOfSomethingAgreeWithBullet) {
  Add(*floor_, {0.0f, 0.0f, 0.0f});
  Add(box_, {2.0f, 0.5f, 0.0f});
  world_.performDiscreteCollisionDetection();
  const btCapsuleShape character(0.35f, 1.0f);
  const float footDepth = 0.85f;
  struct Case {
    btVector3 from;
    btVector3 to;
    bool hits;
  };
  const Case cases[] = {
      // Down onto the floor, stopping this far above it; near where its padded bounds end.
      {{0.0f, 2.0f, 0.0f}, {0.0f, footDepth + 0.0005f, 0.0f}, true},
      {{0.0f, 2.0f, 0.0f}, {0.0f, footDepth + 0.011f, 0.0f}, true},
      {{0.0f, 2.0f, 0.0f}, {0.0f, footDepth + 0.039f, 0.0f}, false},
      {{0.0f, 2.0f, 0.0f}, {0.0f, footDepth + 0.045f, 0.0f}, false},
      {{0.0f, 2.0f, 0.0f}, {0.0f, footDepth + 0.06f, 0.0f}, false},
      // Sideways towards the box (half width 0.4 at x = 2), stopping this far from it.
      {{0.0f, 1.0f, 0.0f}, {1.6f - 0.35f + 0.01f, 1.0f, 0.0f}, true},
      {{0.0f, 1.0f, 0.0f}, {1.6f - 0.35f - 0.005f, 1.0f, 0.0f}, false},
      {{0.0f, 1.0f, 0.0f}, {1.6f - 0.35f - 0.02f, 1.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    const auto [expected, actual] = Sweep(character, c.from, c.to);
    EXPECT_EQ(expected.hasHit(), c.hits) << "to " << c.to.x() << " " << c.to.y();
    EXPECT_EQ(actual.hits, expected.hits) << "to " << c.to.x() << " " << c.to.y();
  }
}

}  // namespace
}  // namespace bonk
