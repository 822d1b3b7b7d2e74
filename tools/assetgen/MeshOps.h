// Placing, painting, binding and merging shapes into one model mesh.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "MeshData.h"

namespace bonk::assetgen {

// Scale, then turn by Euler degrees (Z, then X, then Y), then move.
glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                const glm::vec3& scale = glm::vec3(1.0f));

MeshData Transformed(MeshData mesh, const glm::mat4& transform);
MeshData Painted(MeshData mesh, const glm::vec4& color);
MeshData Bound(MeshData mesh, int joint);
void Append(MeshData& into, const MeshData& part);

// Adds parts with a current colour and joint, so a model reads as a list of its pieces:
//   builder.Joint(head).Color(skin).Add(Sphere(0.24f, 10, 7), Place({0, 1.72f, 0}));
class PartBuilder {
 public:
  PartBuilder& Joint(int joint);
  PartBuilder& Color(const glm::vec4& color);
  PartBuilder& Add(MeshData shape, const glm::mat4& place = glm::mat4(1.0f));
  // The same part again, mirrored to the other side (x to -x).
  PartBuilder& AddMirrored(MeshData shape, const glm::mat4& place);

  const MeshData& Mesh() const { return mesh_; }
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
  int joint_ = 0;
  glm::vec4 color_{1.0f};
};

}  // namespace bonk::assetgen
