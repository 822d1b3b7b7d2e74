// Draws the frame's rigid and skinned meshes with their materials and the scene's light:
// opaque ones grouped by mesh, see-through ones after them from far to near.
#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/SceneLighting.h"

namespace bonk {

class SkinnedMeshRenderer;

class MeshPass {
 public:
  // Skin matrices a skinned mesh may use; more joints than this and it is not drawn.
  static constexpr int kMaxJoints = 48;

  explicit MeshPass(GlslDialect dialect);

  void Clear();
  // A renderer on an active object whose box is in view.
  void Add(const Renderer& renderer, const Mesh& mesh, float distanceToCamera);
  void Draw(const glm::mat4& viewProjection, const SceneLighting& lighting, GlMeshCache& meshes,
            GlTextureCache& textures, long frame);
  std::size_t DrawCount() const { return opaque_.size() + transparent_.size(); }

 private:
  struct Item {
    const Renderer* renderer = nullptr;
    const SkinnedMeshRenderer* skinned = nullptr;
    const Mesh* mesh = nullptr;
    float distance = 0.0f;
  };
  struct Locations {
    GLint viewProjection = -1;
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint joints = -1;
    GLint jointCount = -1;
    GLint color = -1;
    GLint texture = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint skyAmbient = -1;
    GLint groundAmbient = -1;
  };

  static Locations Find(const GlProgram& program);
  void DrawItems(const std::vector<Item>& items, const glm::mat4& viewProjection,
                 const SceneLighting& lighting, GlMeshCache& meshes, GlTextureCache& textures,
                 long frame);
  void Prepare(const GlProgram& program, const Locations& at, const glm::mat4& viewProjection,
               const SceneLighting& lighting);
  // False when the item cannot be drawn (too many joints).
  bool SetTransform(const Item& item, const GlMesh& gpu);
  void DrawMaterials(const Item& item, const GlMesh& gpu, GlTextureCache& textures);

  GlProgram rigid_;
  GlProgram skinned_;
  Locations rigidAt_;
  Locations skinnedAt_;
  const Locations* current_ = nullptr;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<glm::mat4> jointScratch_;
  std::vector<const Mesh*> warnedMeshes_;
};

}  // namespace bonk
