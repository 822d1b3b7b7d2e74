// Planes, boxes and the frustum test together, for code that tests visibility.
#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Frustum.h"
#include "platform/math/Plane.h"
