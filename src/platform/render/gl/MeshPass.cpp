/*
 * Gathers a frame's meshes through Clear and Add, then sorts and draws them in Draw, the opaque
 * list first. DrawItems walks a list and calls Prepare when the program changes, which sets the
 * light and camera uniforms and points current_ at that program's locations. SetTransform and
 * DrawMaterials write through current_, so they need Prepare to have run. The lists hold plain
 * pointers, so renderers and meshes must stay alive from Add until Draw is done.
 */
#include "platform/render/gl/MeshPass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GlShaderSources.h"

namespace bonk {
namespace {

// A renderer with fewer materials than submeshes repeats its last one: with two materials, submesh
// 5 gets index min(5, 1) = 1. The empty list must return first, because size() - 1 would wrap
// round to a huge index.
const Material& MaterialFor(const Renderer& renderer, std::size_t subMesh) {
  static const Material kDefault;
  if (renderer.materials.empty()) {
    return kDefault;
  }
  return renderer.materials[std::min(subMesh, renderer.materials.size() - 1)];
}

// One material with alpha below 0.999 sends the whole renderer to the see-through list, solid
// submeshes included. Only the material colour counts here, not the texture.
bool SeeThrough(const Renderer& renderer) {
  return std::any_of(renderer.materials.begin(), renderer.materials.end(),
                     [](const Material& material) { return material.color.a < 0.999f; });
}

// Spelled out rather than built at run time: the shader's joint array must match kMaxJoints.
constexpr std::string_view kJointDefines = "#define SKINNED\n#define MAX_JOINTS 48\n";
static_assert(MeshPass::kMaxJoints == 48, "MAX_JOINTS in kJointDefines must match kMaxJoints");

}  // namespace

// Both programs share the same sources and differ only by kJointDefines. The locations are looked
// up from the finished programs, so rigid_ and skinned_ must stay declared before rigidAt_ and
// skinnedAt_.
MeshPass::MeshPass(GlslDialect dialect)
    : rigid_(dialect, "rigid mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      skinned_(dialect, "skinned mesh", shaders::kMeshVertex, shaders::kMeshFragment,
               kJointDefines),
      rigidAt_(Find(rigid_)),
      skinnedAt_(Find(skinned_)) {
  opaque_.reserve(256);
  transparent_.reserve(64);
  jointScratch_.reserve(kMaxJoints);
}

MeshPass::Locations MeshPass::Find(const GlProgram& program) {
  Locations at;
  at.viewProjection = program.Uniform("uViewProjection");
  at.model = program.Uniform("uModel");
  at.normalMatrix = program.Uniform("uNormalMatrix");
  at.joints = program.Uniform("uJoints");
  at.jointCount = program.Uniform("uJointCount");
  at.color = program.Uniform("uColor");
  at.texture = program.Uniform("uTexture");
  at.lightDirection = program.Uniform("uLightDirection");
  at.lightColor = program.Uniform("uLightColor");
  at.skyAmbient = program.Uniform("uSkyAmbient");
  at.groundAmbient = program.Uniform("uGroundAmbient");
  return at;
}

void MeshPass::Clear() {
  opaque_.clear();
  transparent_.clear();
}

void MeshPass::Add(const Renderer& renderer, const Mesh& mesh, float distanceToCamera) {
  // The cast is made once here; a null skinned pointer marks the item as rigid for sorting,
  // program choice and SetTransform.
  const Item item{&renderer, dynamic_cast<const SkinnedMeshRenderer*>(&renderer), &mesh,
                  distanceToCamera};
  (SeeThrough(renderer) ? transparent_ : opaque_).push_back(item);
}

void MeshPass::Draw(const glm::mat4& viewProjection, const SceneLighting& lighting,
                    GlMeshCache& meshes, GlTextureCache& textures, long frame) {
  // Rigid before skinned, and the same mesh together, so programs and buffers change rarely.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if ((a.skinned != nullptr) != (b.skinned != nullptr)) {
      return a.skinned == nullptr;
    }
    return a.mesh < b.mesh;
  });
  // Blending needs the farthest item first, so distance 9 is drawn before distance 4, even if that
  // means more program and mesh changes.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });

  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // Which winding counts as the front is set for each item in SetTransform.
  glCullFace(GL_BACK);
  DrawItems(opaque_, viewProjection, lighting, meshes, textures, frame);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on, so solid meshes still hide these, but they write no depth and so
  // cannot cut away one another.
  glDepthMask(GL_FALSE);
  DrawItems(transparent_, viewProjection, lighting, meshes, textures, frame);
  // Clearing the depth buffer obeys this mask too, so it must be on again before the next frame.
  // The winding is reset because a mirrored last item leaves GL_CCW behind.
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void MeshPass::Prepare(const GlProgram& program, const Locations& at,
                       const glm::mat4& viewProjection, const SceneLighting& lighting) {
  program.Use();
  // Points at rigidAt_ or skinnedAt_, which are members, so the pointer stays good after this
  // call.
  current_ = &at;
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  // The uniform holds the way to the light, not the way it travels: a light going (0, -1, 0) is
  // sent as (0, 1, 0).
  const glm::vec3 towardsLight = -lighting.direction;
  glUniform3fv(at.lightDirection, 1, glm::value_ptr(towardsLight));
  glUniform3fv(at.lightColor, 1, glm::value_ptr(lighting.color));
  glUniform3fv(at.skyAmbient, 1, glm::value_ptr(lighting.skyAmbient));
  glUniform3fv(at.groundAmbient, 1, glm::value_ptr(lighting.groundAmbient));
  glUniform1i(at.texture, 0);
}

void MeshPass::DrawItems(const std::vector<Item>& items, const glm::mat4& viewProjection,
                         const SceneLighting& lighting, GlMeshCache& meshes,
                         GlTextureCache& textures, long frame) {
  // Both start as null, so the first drawn item of each list sets up its program and binds its
  // mesh.
  const GlProgram* program = nullptr;
  const GlMesh* bound = nullptr;
  glActiveTexture(GL_TEXTURE0);
  for (const Item& item : items) {
    const GlProgram& wanted = item.skinned ? skinned_ : rigid_;
    if (program != &wanted) {
      program = &wanted;
      Prepare(wanted, item.skinned ? skinnedAt_ : rigidAt_, viewProjection, lighting);
    }
    const GlMesh& gpu = meshes.Get(*item.mesh, frame);
    if (!SetTransform(item, gpu)) {
      continue;
    }
    // Sorting puts opaque items with the same mesh side by side, so a run of them binds it once.
    if (bound != &gpu) {
      gpu.Bind();
      bound = &gpu;
    }
    DrawMaterials(item, gpu, textures);
  }
}

bool MeshPass::SetTransform(const Item& item, const GlMesh& gpu) {
  const Locations& at = *current_;
  if (!item.skinned) {
    const glm::mat4& model = item.renderer->transform().LocalToWorld();
    // The inverse transpose keeps normals upright on the surface under uneven scale: a scale of
    // (2, 1, 1) stretches normals by (0.5, 1, 1).
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(at.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    // A mirrored object turns its triangles round.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    return true;
  }
  const SkinnedMeshRenderer& skinned = *item.skinned;
  const std::vector<glm::mat4>& binds = skinned.InverseBindMatrices();
  // The larger count wins, so a mesh with 20 joints on a renderer with 18 bones still sends 20
  // matrices.
  const int count = std::max(gpu.JointCount(), static_cast<int>(skinned.bones.size()));
  if (count > kMaxJoints) {
    // Each mesh is logged once, not in every frame; later renderers with the same mesh are skipped
    // silently.
    if (std::find(warnedMeshes_.begin(), warnedMeshes_.end(), item.mesh) == warnedMeshes_.end()) {
      warnedMeshes_.push_back(item.mesh);
      Log::Error("Renderer on {}: {} joints, more than the {} drawing allows; not drawn",
                 item.renderer->gameObject().Path(), count, kMaxJoints);
    }
    return false;
  }
  // As SkinnedMeshRenderer::SkinMatrices, without a new list every frame.
  const glm::mat4& own = skinned.transform().LocalToWorld();
  // Every joint starts with the object's own transform, so one without a bone or bind matrix
  // follows the object. At least one matrix is kept, which front() below needs.
  jointScratch_.assign(static_cast<std::size_t>(std::max(count, 1)), own);
  for (std::size_t j = 0; j < skinned.bones.size() && j < binds.size(); ++j) {
    if (const Transform* bone = skinned.bones[j].Get()) {
      // Read from the right: the bind matrix takes a vertex into the bone's space, then the bone
      // takes it to the world.
      jointScratch_[j] = bone->LocalToWorld() * binds[j];
    }
  }
  glUniformMatrix4fv(at.joints, static_cast<GLsizei>(jointScratch_.size()), GL_FALSE,
                     glm::value_ptr(jointScratch_.front()));
  glUniform1i(at.jointCount, static_cast<GLint>(jointScratch_.size()));
  // A mirrored rigid item drawn before this one may have left GL_CCW set.
  glFrontFace(GL_CW);
  return true;
}

void MeshPass::DrawMaterials(const Item& item, const GlMesh& gpu, GlTextureCache& textures) {
  // A mesh that reports no submeshes still gets one draw call, with index 0.
  const std::size_t subMeshes = std::max<std::size_t>(gpu.SubMeshCount(), 1);
  GLuint boundTexture = 0;
  for (std::size_t s = 0; s < subMeshes; ++s) {
    const Material& material = MaterialFor(*item.renderer, s);
    glUniform4fv(current_->color, 1, glm::value_ptr(material.color));
    // Without texture coordinates there is nothing to look a picture up with, so the material's
    // texture is passed over.
    const GLuint texture = gpu.HasUvs() ? textures.Get(material.texture).id : textures.White().id;
    if (texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, texture);
      boundTexture = texture;
    }
    gpu.DrawSubMesh(s);
  }
}

}  // namespace bonk
