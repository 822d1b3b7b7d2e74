// Nearest points between two segments; either may have zero length (a point).
#pragma once

#include "platform/physics/ClosestPoints.h"

namespace bonk {

ClosestPoints SegmentSegmentClosest(const Segment& first, const Segment& second);

}  // namespace bonk
