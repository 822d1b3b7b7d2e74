// The nearest pair of points between a segment and another shape's core.
#pragma once

#include <LinearMath/btVector3.h>

namespace bonk {

struct Segment {
  btVector3 start;
  btVector3 end;
};

struct ClosestPoints {
  btVector3 onSegment;
  btVector3 onOther;
  // Zero when they touch or overlap: then no direction between them is known.
  btScalar distance = 0.0f;
};

}  // namespace bonk
