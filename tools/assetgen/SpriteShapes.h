// Flat shapes for the sprites, each a signed distance in pixels (negative inside), and the ways
// to combine them.
#pragma once

#include <vector>

#include "SpriteCanvas.h"

namespace bonk::assetgen::shape {

Distance Circle(glm::vec2 centre, float radius);
// A box of the given half size whose corners are rounded by `radius`.
Distance RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius);
// A stroke of the given radius around the segment from a to b.
Distance Capsule(glm::vec2 a, glm::vec2 b, float radius);
// A polygon, corners in either order around it.
Distance Polygon(std::vector<glm::vec2> corners);
// A five-pointed star, one point straight up.
Distance Star(glm::vec2 centre, float outer, float inner);

// The shape grown by `amount` pixels (shrunk when negative); grown corners come out rounded.
Distance Grown(Distance shape, float amount);
// The band of the given half width along the shape's edge.
Distance Edge(Distance shape, float halfWidth);
Distance Union(Distance a, Distance b);
Distance Intersection(Distance a, Distance b);
Distance Minus(Distance a, Distance b);
// The shape turned by `degrees` about `pivot`, clockwise on screen.
Distance Turned(Distance shape, glm::vec2 pivot, float degrees);
// The shape moved by `offset`.
Distance Moved(Distance shape, glm::vec2 offset);

}  // namespace bonk::assetgen::shape
