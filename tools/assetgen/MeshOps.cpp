/*
 * Places, colours and binds shapes, then joins them into one mesh. PartBuilder keeps the current
 * joint and colour between calls, and Add sends a shape through Transformed, Painted and Bound
 * before Append copies it in. Joint and Color therefore have to be called before the Add they are
 * meant for.
 */
#include "MeshOps.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>

namespace bonk::assetgen {

glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
  const glm::vec3 r = glm::radians(eulerDegrees);
  const glm::quat turn = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(turn) *
         glm::scale(glm::mat4(1.0f), scale);
}

MeshData Transformed(MeshData mesh, const glm::mat4& transform) {
  // Under an uneven scale the plain matrix would tilt normals off their faces; the inverse
  // transpose keeps them perpendicular. It needs a transform that can be inverted, so no scale may
  // be zero.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
  for (glm::vec3& p : mesh.positions) {
    p = glm::vec3(transform * glm::vec4(p, 1.0f));
  }
  for (glm::vec3& n : mesh.normals) {
    n = glm::normalize(normalMatrix * n);
  }
  // A mirroring transform turns faces inside out; swapping two corners turns them back.
  if (glm::determinant(glm::mat3(transform)) < 0.0f) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
  }
  return mesh;
}

MeshData Painted(MeshData mesh, const glm::vec4& color) {
  for (glm::vec4& c : mesh.colors) {
    c = color;
  }
  return mesh;
}

MeshData Bound(MeshData mesh, int joint) {
  for (int& j : mesh.joints) {
    j = joint;
  }
  return mesh;
}

void Append(MeshData& into, const MeshData& part) {
  // Taken before the positions grow: joined to a mesh of 30 corners, the part's index 0 becomes
  // 30.
  const auto base = static_cast<std::uint32_t>(into.positions.size());
  into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  into.colors.insert(into.colors.end(), part.colors.begin(), part.colors.end());
  into.joints.insert(into.joints.end(), part.joints.begin(), part.joints.end());
  for (const std::uint32_t index : part.indices) {
    into.indices.push_back(base + index);
  }
}

PartBuilder& PartBuilder::Joint(int joint) {
  joint_ = joint;
  return *this;
}

PartBuilder& PartBuilder::Color(const glm::vec4& color) {
  color_ = color;
  return *this;
}

PartBuilder& PartBuilder::Add(MeshData shape, const glm::mat4& place) {
  Append(mesh_, Bound(Painted(Transformed(std::move(shape), place), color_), joint_));
  return *this;
}

PartBuilder& PartBuilder::AddMirrored(MeshData shape, const glm::mat4& place) {
  // The mirror stands on the left, so it acts after placing: a part at x = 0.3 lands at -0.3. The
  // joint stays the current one, so a limb's other side needs its own Joint call first.
  const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
  return Add(std::move(shape), mirror * place);
}

}  // namespace bonk::assetgen
