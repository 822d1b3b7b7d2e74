// Nearest points of a segment to a box or to another segment, against a patient search along
// the segment: the distance to a convex shape from a point running along it is convex, so a
// ternary search finds its lowest point.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "platform/physics/SegmentBoxClosest.h"
#include "platform/physics/SegmentSegmentClosest.h"

namespace bonk {
namespace {

btScalar LowestAlong(const std::function<btScalar(btScalar)>& distance) {
  btScalar low = 0.0f;
  btScalar high = 1.0f;
  for (int i = 0; i < 200; ++i) {
    const btScalar a = low + (high - low) / 3.0f;
    const btScalar b = high - (high - low) / 3.0f;
    if (distance(a) < distance(b)) {
      high = b;
    } else {
      low = a;
    }
  }
  return std::min({distance(0.0f), distance(1.0f), distance(0.5f * (low + high))});
}

btVector3 PointOn(const Segment& segment, btScalar at) {
  return segment.start + (segment.end - segment.start) * at;
}

btScalar PointToBox(const btVector3& point, const btVector3& half) {
  btVector3 clamped = point;
  clamped.setMax(-half);
  clamped.setMin(half);
  return (point - clamped).length();
}

btScalar PointToSegment(const btVector3& point, const Segment& segment) {
  const btVector3 along = segment.end - segment.start;
  const btScalar length2 = along.length2();
  const btScalar at =
      length2 > 0.0f ? std::clamp((point - segment.start).dot(along) / length2, 0.0f, 1.0f) : 0.0f;
  return (point - PointOn(segment, at)).length();
}

// The pair found must be a real pair of points, as far apart as said, and no pair closer.
void ExpectNearest(const ClosestPoints& found, btScalar lowest, btScalar onSegmentOff,
                   btScalar onOtherOff, int i) {
  EXPECT_NEAR(found.distance, lowest, 2e-4f) << "case " << i;
  EXPECT_NEAR((found.onSegment - found.onOther).length(), found.distance, 1e-4f) << "case " << i;
  EXPECT_LT(onSegmentOff, 1e-4f) << "case " << i;
  EXPECT_LT(onOtherOff, 1e-4f) << "case " << i;
}

TEST(SegmentClosestTest, SegmentToBoxMatchesASearch) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> spot(-3.0f, 3.0f);
  std::uniform_real_distribution<float> size(0.05f, 2.0f);
  int touching = 0;
  for (int i = 0; i < 3000; ++i) {
    const btVector3 half(size(random), size(random), size(random));
    Segment segment{{spot(random), spot(random), spot(random)},
                    {spot(random), spot(random), spot(random)}};
    // Along the axes too, where the segment runs level with a face.
    if (i % 3 == 1) {
      segment.end = segment.start + btVector3(spot(random), 0.0f, 0.0f);
    } else if (i % 3 == 2) {
      segment.end = segment.start;
    }
    const ClosestPoints found = SegmentBoxClosest(segment, half);
    const btScalar lowest =
        LowestAlong([&](btScalar at) { return PointToBox(PointOn(segment, at), half); });
    ExpectNearest(found, lowest, PointToSegment(found.onSegment, segment),
                  PointToBox(found.onOther, half), i);
    touching += found.distance == 0.0f ? 1 : 0;
  }
  EXPECT_GT(touching, 100);
  EXPECT_LT(touching, 2000);
}

TEST(SegmentClosestTest, SegmentToSegmentMatchesASearch) {
  std::mt19937 random(4);
  std::uniform_real_distribution<float> spot(-2.0f, 2.0f);
  for (int i = 0; i < 3000; ++i) {
    const Segment first{{spot(random), spot(random), spot(random)},
                        {spot(random), spot(random), spot(random)}};
    Segment second{{spot(random), spot(random), spot(random)},
                   {spot(random), spot(random), spot(random)}};
    // Parallel ones, and points.
    if (i % 4 == 1) {
      second.end = second.start + (first.end - first.start) * spot(random);
    } else if (i % 4 == 2) {
      second.end = second.start;
    }
    const ClosestPoints found = SegmentSegmentClosest(first, second);
    const btScalar lowest =
        LowestAlong([&](btScalar at) { return PointToSegment(PointOn(first, at), second); });
    ExpectNearest(found, lowest, PointToSegment(found.onSegment, first),
                  PointToSegment(found.onOther, second), i);
  }
}

}  // namespace
}  // namespace bonk
