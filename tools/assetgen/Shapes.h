// Low-poly primitives centred on the origin, white and bound to joint 0 until painted.
#pragma once

#include <glm/vec3.hpp>

#include "MeshData.h"

namespace bonk::assetgen {

MeshData Box(const glm::vec3& size);
// Along Y from -height/2 to +height/2; a zero radius gives a point (a cone).
MeshData Cylinder(float bottomRadius, float topRadius, float height, int sides);
MeshData Cone(float radius, float height, int sides);
MeshData Sphere(float radius, int segments, int rings);
// Eight faces: a gem.
MeshData Octahedron(float radius);
// A flat ring of `sides` boxes around Y (a halo, a crown's band).
MeshData Ring(float radius, float thickness, float height, int sides);

}  // namespace bonk::assetgen
