// The world's drawing on the GPU: every frame it clears the screen, draws the meshes of
// active renderers seen by the main camera with one directional light and ambient light,
// blob shadows at the feet of skinned characters, billboard particles of playing effects,
// and then its screen overlays. Needs a current GL 3.3 or GLES 3.0 context when made.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/math/Frustum.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/ParticleLook.h"
#include "platform/render/gl/SceneLighting.h"
#include "platform/render/gl/ScreenOverlay.h"
#include "platform/render/gl/ScreenPainter.h"
#include "platform/render/gl/WorldSpriteBatch.h"

namespace bonk {

class Camera;
class GameObject;
class ParticleSystem;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
class World;

class GlRenderer final : public WorldSystem {
 public:
  struct FrameStats {
    std::size_t meshes = 0;
    std::size_t shadows = 0;
    std::size_t particles = 0;
    bool camera = false;
  };

  // Throws GlError when the shaders do not build on this context.
  explicit GlRenderer(World& world);

  void Draw() override;
  // A disabled renderer leaves the frame alone (headless frames before a screenshot).
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }

  SceneLighting& Lighting() { return lighting_; }
  void AddOverlay(std::unique_ptr<ScreenOverlay> overlay);
  ScreenPainter& Painter() { return painter_; }
  GlTextureCache& Textures() { return textures_; }
  const GlMeshCache& Meshes() const { return meshes_; }
  const FrameStats& LastFrame() const { return stats_; }

 private:
  void Gather(GameObject& object);
  void AddRenderer(const Renderer& renderer);
  void AddShadow(const SkinnedMeshRenderer& renderer);
  void AddParticles(const ParticleSystem& effect);
  void DrawOverlays();

  World& world_;
  bool enabled_ = true;
  SceneLighting lighting_;
  GlTextureCache textures_;
  GlMeshCache meshes_;
  MeshPass meshPass_;
  WorldSpriteBatch shadows_;
  WorldSpriteBatch particles_;
  ScreenPainter painter_;
  std::vector<std::unique_ptr<ScreenOverlay>> overlays_;
  FrameStats stats_;

  // Valid while a frame is gathered.
  FrustumPlanes frustum_{};
  glm::vec3 cameraPosition_{0.0f};
  glm::vec3 cameraRight_{1.0f, 0.0f, 0.0f};
  glm::vec3 cameraUp_{0.0f, 1.0f, 0.0f};
  std::vector<const Transform*> shadowRoots_;
  std::vector<ParticleSprite> sprites_;
};

}  // namespace bonk
