// Nearest points between a segment and a solid box centred on the origin along the axes.
#pragma once

#include "platform/physics/ClosestPoints.h"

namespace bonk {

// Distance zero when the segment enters the box.
ClosestPoints SegmentBoxClosest(const Segment& segment, const btVector3& halfExtents);

}  // namespace bonk
