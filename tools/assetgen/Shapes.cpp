/*
 * Generates the basic solids as flat-shaded meshes centred on the origin. The shapes work out
 * corner points and hand them to the MeshData add calls with a point inside the solid, which
 * settles the winding. Convex solids can use their centre for that, while Ring needs a separate
 * point for each section. Cone is a Cylinder with no top radius.
 */
#include "Shapes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace bonk::assetgen {
namespace {

glm::vec3 OnCircle(float radius, float angle, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

MeshData Box(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  MeshData mesh;
  const glm::vec3 centre(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = side;
      glm::vec3 u(0.0f);
      glm::vec3 v(0.0f);
      // The remainder picks the two axes lying in the face: for axis 2 these are X and Y. Corner c
      // - du - dv and its neighbours then go round the face in order.
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      const glm::vec3 c = n * h;
      const glm::vec3 du = u * h;
      const glm::vec3 dv = v * h;
      mesh.AddQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, centre);
    }
  }
  return mesh;
}

// Unequal radii give a tapered solid. The caps need at least 3 sides; with fewer the fan loop adds
// nothing.
MeshData Cylinder(float bottomRadius, float topRadius, float height, int sides) {
  MeshData mesh;
  const float bottom = -height * 0.5f;
  const float top = height * 0.5f;
  const float step = glm::two_pi<float>() / static_cast<float>(sides);
  for (int i = 0; i < sides; ++i) {
    const float a0 = step * static_cast<float>(i);
    const float a1 = step * static_cast<float>(i + 1);
    const glm::vec3 b0 = OnCircle(bottomRadius, a0, bottom);
    const glm::vec3 b1 = OnCircle(bottomRadius, a1, bottom);
    const glm::vec3 t0 = OnCircle(topRadius, a0, top);
    const glm::vec3 t1 = OnCircle(topRadius, a1, top);
    const glm::vec3 axis(0.0f, 0.0f, 0.0f);
    // At radius 0 the two corners of that end meet, so the side is one triangle and not a quad.
    if (topRadius <= 0.0f) {
      mesh.AddTriangle(b0, b1, t0, axis);
    } else if (bottomRadius <= 0.0f) {
      mesh.AddTriangle(b0, t1, t0, axis);
    } else {
      mesh.AddQuad(b0, b1, t1, t0, axis);
    }
  }
  // Caps as fans from the first corner.
  for (const auto& [radius, y] : {std::pair{bottomRadius, bottom}, std::pair{topRadius, top}}) {
    if (radius <= 0.0f) {
      continue;
    }
    // One unit from the cap towards the other end. Only the side of the cap's plane counts, so a
    // cylinder thinner than 1 works as well.
    const glm::vec3 inside(0.0f, y > 0.0f ? y - 1.0f : y + 1.0f, 0.0f);
    const glm::vec3 first = OnCircle(radius, 0.0f, y);
    // Corner 0 is shared by the whole fan, so 8 sides give 6 triangles.
    for (int i = 1; i + 1 < sides; ++i) {
      mesh.AddTriangle(first, OnCircle(radius, step * static_cast<float>(i), y),
                       OnCircle(radius, step * static_cast<float>(i + 1), y), inside);
    }
  }
  return mesh;
}

MeshData Cone(float radius, float height, int sides) {
  return Cylinder(radius, 0.0f, height, sides);
}

MeshData Sphere(float radius, int segments, int rings) {
  MeshData mesh;
  const glm::vec3 centre(0.0f);
  // Ring 0 is the top pole and ring number `rings` the bottom one, so there must be at least 2
  // rings.
  auto point = [&](int ring, int segment) {
    const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
    const float around =
        glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
    return glm::vec3(radius * std::sin(polar) * std::cos(around), radius * std::cos(polar),
                     radius * std::sin(polar) * std::sin(around));
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = point(r, s);
      const glm::vec3 b = point(r, s + 1);
      const glm::vec3 c = point(r + 1, s + 1);
      const glm::vec3 d = point(r + 1, s);
      // Next to a pole two of the four corners coincide, so one triangle fills the cell. A quad
      // could leave a sliver at the bottom, because the sine of a float pi is not exactly 0.
      // Sphere(0.5f, 6, 4) has 6 + 24 + 6 = 36 triangles.
      if (r == 0) {
        mesh.AddTriangle(a, c, d, centre);
      } else if (r == rings - 1) {
        mesh.AddTriangle(a, b, c, centre);
      } else {
        mesh.AddQuad(a, b, c, d, centre);
      }
    }
  }
  return mesh;
}

MeshData Octahedron(float radius) {
  MeshData mesh;
  const glm::vec3 centre(0.0f);
  const glm::vec3 up(0.0f, radius, 0.0f);
  const glm::vec3 down(0.0f, -radius, 0.0f);
  const std::vector<glm::vec3> around = {
      {radius, 0.0f, 0.0f}, {0.0f, 0.0f, radius}, {-radius, 0.0f, 0.0f}, {0.0f, 0.0f, -radius}};
  for (std::size_t i = 0; i < around.size(); ++i) {
    const glm::vec3& a = around[i];
    // The remainder joins the last tip back to the first, closing the belt of 4 upper and 4 lower
    // faces.
    const glm::vec3& b = around[(i + 1) % around.size()];
    mesh.AddTriangle(a, b, up, centre);
    mesh.AddTriangle(a, b, down, centre);
  }
  return mesh;
}

MeshData Ring(float radius, float thickness, float height, int sides) {
  MeshData mesh;
  const float step = glm::two_pi<float>() / static_cast<float>(sides);
  // The radius runs to the middle of the band: 0.17 with thickness 0.07 gives walls at 0.135 and
  // 0.205. Thickness must stay under twice the radius.
  const float inner = radius - thickness * 0.5f;
  const float outer = radius + thickness * 0.5f;
  const float bottom = -height * 0.5f;
  const float top = height * 0.5f;
  for (int i = 0; i < sides; ++i) {
    const float a0 = step * static_cast<float>(i);
    const float a1 = step * static_cast<float>(i + 1);
    // A point within the band's own section, so the inner wall faces the axis; the origin would
    // turn it the other way. The outer wall must stay beyond this point: with 8 sides its flat
    // middle is at 0.205 * cos(22.5 degrees) = 0.189, outside 0.17, but too few sides would bring
    // it inside.
    const glm::vec3 middle = OnCircle(radius, (a0 + a1) * 0.5f, 0.0f);
    mesh.AddQuad(OnCircle(outer, a0, bottom), OnCircle(outer, a1, bottom), OnCircle(outer, a1, top),
                 OnCircle(outer, a0, top), middle);
    mesh.AddQuad(OnCircle(inner, a0, bottom), OnCircle(inner, a1, bottom), OnCircle(inner, a1, top),
                 OnCircle(inner, a0, top), middle);
    mesh.AddQuad(OnCircle(inner, a0, top), OnCircle(inner, a1, top), OnCircle(outer, a1, top),
                 OnCircle(outer, a0, top), middle);
    mesh.AddQuad(OnCircle(inner, a0, bottom), OnCircle(inner, a1, bottom),
                 OnCircle(outer, a1, bottom), OnCircle(outer, a0, bottom), middle);
  }
  return mesh;
}

}  // namespace bonk::assetgen
