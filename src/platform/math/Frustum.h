// View-frustum planes and the box-against-planes visibility test.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>

#include "platform/math/Bounds.h"
#include "platform/math/Plane.h"

namespace bonk {

// Left, right, bottom, top, near, far; normals point into the frustum.
using FrustumPlanes = std::array<Plane, 6>;

// Planes of projection * view for a projection with depth from -1 to 1 (as PerspectiveMatrix
// makes), in world space when given a world-to-clip matrix.
FrustumPlanes ExtractFrustumPlanes(const glm::mat4& viewProjection);

// True when the box is inside or crosses every plane. Like any plane test it may call a box
// near a frustum corner visible when it lies just outside.
bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& box);

}  // namespace bonk
