// The character's own cast against boxes, spheres, capsules and compounds of them must find
// what Bullet's cast finds: the same hits and misses, at nearly the same place, facing the
// same way; anything it cannot settle itself is Bullet's answer exactly.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "platform/physics/CapsuleObjectCast.h"
#include "platform/physics/ConvexSweep.h"

namespace bonk {
namespace {

// Bullet stops its cast anywhere within a millimetre of touching; so may ours.
constexpr btScalar kTravelTolerance = 0.0025f;
// Applied to the dot product of two unit normals: it must exceed 0.99, which lets them differ by
// about 8 degrees.
constexpr btScalar kNormalTolerance = 0.01f;
constexpr btScalar kPointTolerance = 0.01f;

// Keeps the closest hit, as its base does, and also which part of the shape was hit. Bullet gives
// a compound's child index in m_triangleIndex.
class PartRecorder final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  // The base class only stores these end points and takes the hit point from each result, so zeros
  // do no harm here.
  PartRecorder() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    // Each report overwrites the last. The base takes every report it gets as the closest so far,
    // so the part left at the end belongs to the hit that is kept.
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ++reports;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  // Stays -2 when nothing was reported, which tells a miss apart from -1, a hit that came without
  // shape information.
  int part = -2;
  int reports = 0;
};

// The two answers to one cast, with what is needed to judge them afterwards. The capsule is
// borrowed from the fixture and must outlive this.
struct BothCasts {
  PartRecorder bullet;
  PartRecorder ours;
  btScalar length = 0.0f;
  btVector3 from;
  btVector3 to;
  const btCapsuleShape* player = nullptr;
};

// Projects the point onto the line and clamps to the segment, so a point beyond an end is measured
// to that end. The ends must differ, since their squared distance is the divisor.
btScalar PointToSegment(const btVector3& point, const btVector3& start, const btVector3& end) {
  const btVector3 along = end - start;
  const btScalar at = std::clamp((point - start).dot(along) / along.length2(), 0.0f, 1.0f);
  return (point - (start + along * at)).length();
}

std::string Describe(const btVector3& v) {
  return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " + std::to_string(v.z()) +
         ")";
}

// Owns every target shape. Compounds and the mesh keep plain pointers to their children and
// triangles, so those are declared first and destroyed last.
struct Shapes {
  btBoxShape crate{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape floor{btVector3(90.0f, 0.75f, 90.0f)};
  btBoxShape wall{btVector3(0.25f, 2.0f, 10.0f)};
  btBoxShape plank{btVector3(1.5f, 0.1f, 0.3f)};
  btSphereShape ball{0.4f};
  // Bullet's capsule height leaves out the round caps: this one is 0.2 + 2 * 0.3 = 0.8 tall in
  // all, and the body below is 1.0 + 2 * 0.5 = 2 tall.
  btCapsuleShape coin{0.3f, 0.2f};
  btCapsuleShapeX log{0.25f, 2.0f};
  btCapsuleShape body{0.5f, 1.0f};
  btCompoundShape enemy{true, 1};
  btCompoundShape pair{true, 2};
  btTriangleMesh triangles;
  std::unique_ptr<btBvhTriangleMeshShape> mesh;

  Shapes() {
    // The body reaches 1 below its centre, so raising it by 1 puts its foot at the compound's
    // origin.
    enemy.addChildShape(btTransform(btQuaternion::getIdentity(), {0.0f, 1.0f, 0.0f}), &body);
    pair.addChildShape(btTransform(btQuaternion(0.4f, 0.0f, 0.0f), {0.0f, 0.5f, 0.0f}), &crate);
    // The second child, so part 1. It spans heights 1.2 to 2.0, leaving a gap of 0.2 above the
    // crate, which is part 0 and ends at 1.0.
    pair.addChildShape(btTransform(btQuaternion::getIdentity(), {0.0f, 1.6f, 0.0f}), &ball);
    // Two triangles sharing a diagonal make a flat square, 10 by 10, at height 0. Both must be
    // added before the mesh shape is made, because its constructor builds the tree over them.
    triangles.addTriangle({-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f});
    triangles.addTriangle({5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f});
    mesh = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
  }
};

class CapsuleObjectCastTest : public ::testing::Test {
 protected:
  // The player's capsule: radius 0.45, height 2.
  btCapsuleShape player_{0.45f, 1.1f};
  Shapes shapes_;

  // Sweeps the player's capsule, upright at both ends, against one posed shape, once with each
  // cast. Each has its own recorder starting at fraction 1, so neither result can cut the other
  // short.
  BothCasts Cast(btCollisionShape& shape, const btTransform& pose, const btVector3& start,
                 const btVector3& end) {
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(pose);
    const btTransform from(btQuaternion::getIdentity(), start);
    const btTransform to(btQuaternion::getIdentity(), end);
    BothCasts both;
    both.length = (end - start).length();
    both.from = start;
    both.to = end;
    both.player = &player_;
    BulletObjectCast(player_, from, to, object, both.bullet);
    CapsuleObjectCast(player_, from, to, object, both.ours);
    // Neither keeps a pointer to the object past this point.
    both.bullet.m_hitCollisionObject = nullptr;
    both.ours.m_hitCollisionObject = nullptr;
    return both;
  }

  // Being a function of its own, a failed ASSERT leaves only this comparison; the caller's loop
  // carries on with its next case.
  static void ExpectAlike(const BothCasts& both, const std::string& what) {
    const PartRecorder& bullet = both.bullet;
    const PartRecorder& ours = both.ours;
    ASSERT_EQ(ours.hasHit(), bullet.hasHit()) << what;
    // Both missed, so there is no part, point or normal to compare.
    if (!bullet.hasHit()) {
      return;
    }
    EXPECT_EQ(ours.part, bullet.part) << what;
    // Fractions are turned into distances, so that the tolerance means the same for short and long
    // casts. Over a length of 4, fractions 0.0005 apart are 0.002 apart and pass; 0.001 apart is
    // 0.004 and fails.
    EXPECT_NEAR(ours.m_closestHitFraction * both.length, bullet.m_closestHitFraction * both.length,
                kTravelTolerance)
        << what;
    EXPECT_GT(ours.m_hitNormalWorld.dot(bullet.m_hitNormalWorld), 1.0f - kNormalTolerance)
        << what << " ours " << Describe(ours.m_hitNormalWorld) << " Bullet's "
        << Describe(bullet.m_hitNormalWorld);
    // Lying along a face the two touch along a line or over an area, and each cast may name
    // any point of it: the points must be in the same contact plane, and touch the capsule.
    const btVector3 apart = ours.m_hitPointWorld - bullet.m_hitPointWorld;
    // Only the part of the difference along the normal counts; any shift within the contact plane
    // drops out.
    EXPECT_LT(std::abs(apart.dot(bullet.m_hitNormalWorld)), kPointTolerance)
        << what << " ours " << Describe(ours.m_hitPointWorld) << " Bullet's "
        << Describe(bullet.m_hitPointWorld);
    // Carries the capsule to where our cast stopped it, since the hit point is in world space and
    // must be measured against the capsule there.
    const btVector3 offset = (both.to - both.from) * ours.m_closestHitFraction;
    const btScalar reach = both.player->getRadius();
    // Half the cylinder without its caps, 1.1 / 2 = 0.55, so centre plus and minus this are the
    // ends of the capsule's axis. Any point on its surface is one radius, 0.45, from that segment.
    const btVector3 half(0.0f, both.player->getHalfHeight(), 0.0f);
    const btScalar toAxis =
        PointToSegment(ours.m_hitPointWorld, both.from + offset - half, both.from + offset + half);
    // Unless it started sunk in.
    if (bullet.m_closestHitFraction > 0.0f) {
      EXPECT_NEAR(toAxis, reach, kPointTolerance) << what;
    }
  }
};

// Turns in the cases below use Bullet's three-angle quaternion: yaw about y, then pitch about x,
// then roll about z, in radians.
btTransform At(const btVector3& position, const btQuaternion& turn = btQuaternion::getIdentity()) {
  return btTransform(turn, position);
}

TEST_F(CapsuleObjectCastTest, PlacedCasesAgreeWithBullet) {
  Shapes& s = shapes_;
  // The floor box is 0.75 thick each way from its centre, so this puts its top at height 0.
  const btTransform floorPose = At({0.0f, -0.75f, 0.0f});
  struct Case {
    const char* name;
    btCollisionShape& shape;
    btTransform pose;
    btVector3 from;
    btVector3 to;
    bool hits;
  };
  // Outcomes follow from the sizes: the capsule reaches 1.0 above and below its centre and 0.45
  // sideways. Falling from 1.5 to 0.5, its foot meets the floor at 1.0, fraction 0.5. Beside the
  // enemy the axes are 1.2 apart and the radii add up to 0.95, so it passes. At height 2.3 over
  // the pair its foot is at 1.3, above the crate but below the ball's top at 2.0.
  const Case cases[] = {
      {"falls onto the floor", s.floor, floorPose, {3.0f, 1.5f, 2.0f}, {3.0f, 0.5f, 2.0f}, true},
      {"walks and falls onto the floor",
       s.floor,
       floorPose,
       {3, 1.2f, 2},
       {3.2f, 0.9f, 2.1f},
       true},
      {"stops a skin above the floor",
       s.floor,
       floorPose,
       {0, 1.2f, 0},
       {0, 1.0f + 0.03f, 0},
       false},
      {"walks into a wall", s.wall, At({3.0f, 2.0f, 0.0f}), {0, 1.05f, 1}, {4, 1.05f, 2}, true},
      {"walks into a turned wall",
       s.wall,
       At({3.0f, 2.0f, 0.0f}, btQuaternion(0.5f, 0.0f, 0.0f)),
       {0, 1.05f, 1},
       {4, 1.05f, 0},
       true},
      {"walks past a wall", s.wall, At({3.0f, 2.0f, 0.0f}), {0, 1.05f, 11}, {4, 1.05f, 11}, false},
      {"meets a crate's vertical edge",
       s.crate,
       At({2.0f, 0.5f, 0.0f}),
       {0, 1.05f, 0.9f},
       {2.5f, 1.05f, 0.9f},
       true},
      {"meets a crate's top edge sideways",
       s.crate,
       At({2.0f, 0.5f, 0.0f}),
       {0, 1.9f, 0},
       {2.5f, 1.9f, 0},
       true},
      {"comes down on a crate's corner",
       s.crate,
       At({2.0f, 0.5f, 0.0f}),
       {2.7f, 3.0f, 0.7f},
       {2.7f, 1.0f, 0.7f},
       true},
      {"meets a crate turned two ways",
       s.crate,
       At({2.0f, 0.5f, 0.0f}, btQuaternion(0.7f, 0.3f, 0.2f)),
       {0, 1.05f, 0.2f},
       {3, 1.2f, 0},
       true},
      {"steps over a plank", s.plank, At({2.0f, 0.1f, 0.0f}), {0, 1.45f, 0}, {4, 1.45f, 0}, false},
      {"catches a plank with its foot",
       s.plank,
       At({2.0f, 0.1f, 0.0f}),
       {0, 1.2f, 0},
       {4, 1.2f, 0},
       true},
      {"runs into a ball", s.ball, At({2.0f, 1.0f, 0.3f}), {0, 1.05f, 0}, {3, 1.05f, 0}, true},
      {"lands on a ball", s.ball, At({0.2f, 0.4f, 0.1f}), {0, 3, 0}, {0, 1, 0}, true},
      {"runs into a coin",
       s.coin,
       At({2.0f, 0.5f, 0.0f}),
       {0, 1.05f, 0.2f},
       {3, 1.05f, 0.2f},
       true},
      {"passes over a coin", s.coin, At({2.0f, 0.5f, 0.0f}), {0, 2.2f, 0}, {3, 2.2f, 0}, false},
      {"runs across a lying log",
       s.log,
       At({2.0f, 0.25f, 0.0f}, btQuaternion(0.6f, 0, 0)),
       {2, 1.2f, -3},
       {2, 1.2f, 3},
       true},
      {"runs into an enemy", s.enemy, At({2.0f, 0.0f, 0.5f}), {0, 1.05f, 0}, {3, 1.05f, 0}, true},
      {"runs into a turned enemy",
       s.enemy,
       At({2.0f, 0.0f, 0.5f}, btQuaternion(1.0f, 0, 0)),
       {0, 1.05f, 0},
       {3, 1.05f, 0},
       true},
      {"runs into the top part of a pair",
       s.pair,
       At({2.0f, 0.0f, 0.0f}),
       {0, 2.3f, 0},
       {3, 2.3f, 0},
       true},
      {"runs into the bottom part of a pair",
       s.pair,
       At({2.0f, 0.0f, 0.0f}),
       {0, 1.05f, 0},
       {3, 1.05f, 0},
       true},
      {"runs beside an enemy",
       s.enemy,
       At({2.0f, 0.0f, 1.2f}),
       {0, 1.05f, 0},
       {3, 1.05f, 0},
       false},
  };
  for (const Case& c : cases) {
    const BothCasts both = Cast(c.shape, c.pose, c.from, c.to);
    // Bullet's own answer is checked too, so a case that no longer shows what its name says fails
    // instead of passing because both casts agree.
    EXPECT_EQ(both.bullet.hasHit(), c.hits) << c.name;
    ExpectAlike(both, c.name);
  }
}

// Already touching (within a millimetre, or slightly inside): moving in stops at once, moving
// away or along the face goes free; these decide whether the character stands or slides.
TEST_F(CapsuleObjectCastTest, StartsInContactLikeBullet) {
  Shapes& s = shapes_;
  const btTransform floorPose = At({0.0f, -0.75f, 0.0f});
  // Half the cylinder plus the radius: 0.55 + 0.45.
  const btScalar standing = 1.0f;  // the capsule's centre when its foot rests on the floor
  struct Case {
    const char* name;
    btScalar height;
    btVector3 delta;
    bool hits;
  };
  // The height sets the gap at the start: 0.0005 is half a millimetre clear, -0.01 a centimetre
  // deep. Whether it is a hit then depends on the move's direction against the floor's upward
  // normal: down stops, level or up goes free.
  const Case cases[] = {
      {"resting, pressed down", standing + 0.0005f, {0.0f, -0.2f, 0.0f}, true},
      {"sunk in, pressed down", standing - 0.01f, {0.1f, -0.2f, 0.0f}, true},
      {"resting, lifted", standing + 0.0005f, {0.0f, 0.2f, 0.0f}, false},
      {"sunk in, lifted", standing - 0.01f, {0.1f, 0.2f, 0.0f}, false},
      {"resting, walking along", standing + 0.0005f, {0.3f, 0.0f, 0.2f}, false},
      {"sunk in, walking along", standing - 0.01f, {0.3f, 0.0f, 0.2f}, false},
      {"hovering, walking along", standing + 0.01f, {0.3f, 0.0f, 0.2f}, false},
  };
  for (const Case& c : cases) {
    const btVector3 from(1.0f, c.height, 2.0f);
    const BothCasts both = Cast(s.floor, floorPose, from, from + c.delta);
    EXPECT_EQ(both.bullet.hasHit(), c.hits) << c.name;
    ExpectAlike(both, c.name);
    if (c.hits) {
      // Compared exactly: a cast stopped at its start must not travel at all. The normal must be
      // the floor's even when the move also goes sideways.
      EXPECT_EQ(both.ours.m_closestHitFraction, 0.0f) << c.name;
      EXPECT_NEAR(both.ours.m_hitNormalWorld.y(), 1.0f, 1e-5f) << c.name;
    }
  }
}

// Moving almost along a face, or just past an edge: whether it counts as a hit at all.
TEST_F(CapsuleObjectCastTest, GrazingCastsAgreeWithBullet) {
  Shapes& s = shapes_;
  const btTransform cratePose = At({2.0f, 0.5f, 0.0f});
  // The crate's side faces are at z = +-0.5; the capsule's side is 0.45 from its axis.
  for (const btScalar z : {0.9f, 0.94f, 0.96f, 1.0f}) {
    // The sides meet at z 0.5 + 0.45 = 0.95, and the drift is spread over 4 units of x. From z
    // 0.96 a drift of -0.05 gives about 0.941 at the crate's near face, x 1.5, so they overlap;
    // with -0.01 it is still 0.954 at the far face, x 2.5. No outcome is written down: Bullet's is
    // the measure.
    for (const btScalar drift : {-0.05f, -0.01f, 0.0f, 0.01f}) {
      const btVector3 from(0.0f, 1.05f, z);
      const BothCasts both = Cast(s.crate, cratePose, from, from + btVector3(4.0f, 0.0f, drift));
      ExpectAlike(both, "beside at z " + std::to_string(z) + " drifting " + std::to_string(drift));
    }
  }
  // Skimming the floor: moving down a hair while walking on it.
  const btTransform floorPose = At({0.0f, -0.75f, 0.0f});
  // The foot starts 0.0008 above the floor. A drop of 0.0001 never reaches it, 0.001 gets there
  // four fifths of the way along, and 0.01 within the first tenth.
  for (const btScalar drop : {0.0f, -0.0001f, -0.001f, -0.01f}) {
    const btVector3 from(0.0f, 1.0f + 0.0008f, 0.0f);
    const BothCasts both = Cast(s.floor, floorPose, from, from + btVector3(0.2f, drop, 0.0f));
    ExpectAlike(both, "skimming with drop " + std::to_string(drop));
  }
}

// Random crates, balls, coins and enemies, cast at from random places; corners and edges
// are rounded by the shapes' margins and must come out the same too.
TEST_F(CapsuleObjectCastTest, RandomPlacementsAgreeWithBullet) {
  Shapes& s = shapes_;
  btCollisionShape* const targets[] = {&s.crate, &s.wall, &s.plank, &s.ball,
                                       &s.coin,  &s.log,  &s.enemy, &s.pair};
  // A fixed seed repeats the same placements on every run of a build, so the cast number in a
  // failure message finds the case again.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  int hitting = 0;
  const int casts = 2000;
  for (int i = 0; i < casts; ++i) {
    // The 8 must match the number of targets; each shape gets 250 of the 2000 casts.
    btCollisionShape& shape = *targets[i % 8];
    const btTransform pose = At({2.0f * unit(random), 1.5f * unit(random), 2.0f * unit(random)},
                                btQuaternion(angle(random), 0.5f * angle(random), 0.0f));
    const btVector3 from(4.0f * unit(random), 1.5f + unit(random), 4.0f * unit(random));
    const btVector3 toward = pose.getOrigin() + btVector3(unit(random), unit(random), unit(random));
    // Aims near the shape's origin and travels 0.3 to 2.3 times the distance there, so some casts
    // stop short and others go right through.
    const btVector3 to = from + (toward - from) * (1.3f + unit(random));
    const BothCasts both = Cast(shape, pose, from, to);
    ExpectAlike(both, "cast " + std::to_string(i));
    hitting += both.bullet.hasHit() ? 1 : 0;
  }
  // Worth comparing only if both hits and misses are common.
  EXPECT_GT(hitting, casts / 4);
  // Together these want between 500 and 1500 hits in 2000 casts.
  EXPECT_LT(hitting, casts * 3 / 4);
}

// What it cannot answer itself goes to Bullet whole: a mesh, a capsule cast that turns, and
// a capsule whose core is already inside a crate.
TEST_F(CapsuleObjectCastTest, LeavesOtherCasesToBullet) {
  Shapes& s = shapes_;
  struct Case {
    const char* name;
    btCollisionShape& shape;
    btTransform pose;
    btVector3 from;
  };
  // The mesh case starts with its foot 0.2 above the surface. The others start with the capsule's
  // axis inside the target: in the crate its lower end is at 1.0 - 0.55 = 0.45, below the top at
  // 1.0, and in the enemy the two axes lie on one line.
  const Case cases[] = {
      {"a mesh floor", *s.mesh, At({0, 0, 0}), {0.5f, 1.2f, 0.3f}},
      {"deep inside a crate", s.crate, At({0, 0.5f, 0}), {0.1f, 1.0f, 0.0f}},
      {"deep inside an enemy", s.enemy, At({0, 0, 0}), {0.0f, 1.0f, 0.0f}},
  };
  // Down, up and four ways sideways, so that whichever way leads out, some move goes against it.
  const btVector3 moves[] = {{0.0f, -0.8f, 0.0f}, {0.0f, 0.8f, 0.0f}, {0.8f, 0.0f, 0.1f},
                             {-0.8f, 0.0f, 0.1f}, {0.1f, 0.0f, 0.8f}, {0.1f, 0.0f, -0.8f}};
  for (const Case& c : cases) {
    int hits = 0;
    for (const btVector3& move : moves) {
      const BothCasts both = Cast(c.shape, c.pose, c.from, c.from + move);
      ASSERT_EQ(both.ours.hasHit(), both.bullet.hasHit()) << c.name;
      // No tolerance here: an answer handed over from Bullet comes from the same calculation and
      // must be equal to the last bit.
      EXPECT_EQ(both.ours.m_closestHitFraction, both.bullet.m_closestHitFraction) << c.name;
      EXPECT_EQ(both.ours.m_hitNormalWorld, both.bullet.m_hitNormalWorld) << c.name;
      EXPECT_EQ(both.ours.part, both.bullet.part) << c.name;
      hits += both.bullet.hasHit() ? 1 : 0;
    }
    // If every move missed, the comparisons above would prove nothing about hits.
    EXPECT_GT(hits, 0) << c.name << ": some move must be stopped";
  }
}

}  // namespace
}  // namespace bonk
