/*
 * Draws a frame by walking the object tree once to fill three batches, then drawing meshes,
 * shadows, particles and overlays in that order. Gather passes components to AddRenderer and
 * AddParticles, and AddRenderer calls AddShadow for skinned bodies. These read the frustum and
 * camera fields, so Draw sets them before the walk. Without a main camera there is still the
 * clear, the overlays and the cache sweep.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bonk {
namespace {

// Raises the blob a little above the root's height, so it does not compete for depth with ground
// at that level.
constexpr float kShadowLift = 0.03f;
constexpr float kShadowOpacity = 0.45f;
constexpr float kShadowSoftStart = 0.35f;
constexpr float kParticleSoftStart = 0.6f;
constexpr float kMinShadowRadius = 0.25f;
constexpr long kCacheSweepInterval = 120;

// Absolute values let a mirrored axis count by its size: (1, -3, 2) gives 3.
float Largest(const glm::vec3& v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

}  // namespace

// Needs a current context, as the dialect is asked for here. The header declares textures_ before
// painter_, so the cache is built by the time the painter receives it.
GlRenderer::GlRenderer(World& world)
    : world_(world),
      meshPass_(CurrentGlslDialect()),
      shadows_(CurrentGlslDialect()),
      particles_(CurrentGlslDialect()),
      painter_(CurrentGlslDialect(), textures_) {
  shadowRoots_.reserve(64);
  sprites_.reserve(ParticleLook::kParticleCount);
}

void GlRenderer::AddOverlay(std::unique_ptr<ScreenOverlay> overlay) {
  overlays_.push_back(std::move(overlay));
}

void GlRenderer::Draw() {
  if (!enabled_) {
    return;
  }
  const long frame = world_.FrameCount();
  // Reset first, so a frame without a camera reports zeros and not the last counts.
  stats_ = {};
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glClearColor(lighting_.clearColor.r, lighting_.clearColor.g, lighting_.clearColor.b, 1.0f);
  // glClear obeys the depth mask; with depth writes left off, the old depth values would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (const Camera* camera = Camera::Main()) {
    stats_.camera = true;
    const glm::mat4 viewProjection = camera->ViewProjectionMatrix();
    frustum_ = camera->FrustumPlanes();
    cameraPosition_ = camera->transform().Position();
    cameraRight_ = camera->transform().Right();
    cameraUp_ = camera->transform().Up();
    meshPass_.Clear();
    shadows_.Clear();
    particles_.Clear();
    shadowRoots_.clear();
    world_.ForEachRoot([this](GameObject& root) { Gather(root); });
    meshPass_.Draw(viewProjection, lighting_, meshes_, textures_, frame);
    shadows_.Draw(viewProjection, kShadowSoftStart);
    particles_.Draw(viewProjection, kParticleSoftStart);
    stats_.meshes = meshPass_.DrawCount();
    stats_.shadows = shadows_.QuadCount();
    stats_.particles = particles_.QuadCount();
  }
  DrawOverlays();
  // Sweeps run on multiples of 120, so an entry can outlive its limit for a while: last used in
  // frame 10, it is kept at 600 (age 590) and dropped at 720 (age 710).
  if (frame % kCacheSweepInterval == 0) {
    meshes_.DropUnused(frame);
  }
}

void GlRenderer::Gather(GameObject& object) {
  // Returning here skips the whole subtree, not just this object.
  if (!object.ActiveInHierarchy() || object.IsDestroying()) {
    return;
  }
  // An object may carry several renderers and effects (a body and its outline, two puffs).
  object.ForEachComponent([this](Component& component) {
    if (const Renderer* renderer = ComponentCast<Renderer>(&component)) {
      AddRenderer(*renderer);
    } else if (const ParticleSystem* effect = ComponentCast<ParticleSystem>(&component);
               effect && effect->IsEnabled() && effect->IsPlaying()) {
      AddParticles(*effect);
    }
  });
  for (Transform* child : object.transform().Children()) {
    Gather(child->gameObject());
  }
}

void GlRenderer::AddRenderer(const Renderer& renderer) {
  if (!renderer.IsEnabled()) {
    return;
  }
  const Mesh* mesh = renderer.SharedMesh();
  if (!mesh) {
    return;
  }
  const Bounds bounds = renderer.WorldBounds();
  if (TestPlanesAABB(frustum_, bounds)) {
    meshPass_.Add(renderer, *mesh, glm::length(bounds.center - cameraPosition_));
  }
  // Outside the frustum test on purpose: a body can be out of view while the blob at its feet is
  // still in it.
  if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
      skinned && skinned->castShadows) {
    AddShadow(*skinned);
  }
}

void GlRenderer::AddShadow(const SkinnedMeshRenderer& renderer) {
  // Without a root bone the renderer's own transform marks the body, both for finding duplicates
  // and for placing the blob.
  const Transform* root = renderer.rootBone ? renderer.rootBone.Get() : &renderer.transform();
  // A body and its clothes share one skeleton; one shadow is enough.
  if (std::find(shadowRoots_.begin(), shadowRoots_.end(), root) != shadowRoots_.end()) {
    return;
  }
  shadowRoots_.push_back(root);
  // The body's size at rest, not the box its clips can reach: a swing must not grow the blob.
  const Mesh* mesh = renderer.SharedMesh();
  const glm::vec3 extents = mesh ? mesh->bounds.extents * root->LossyScale() : glm::vec3(0.0f);
  // The wider of x and z sets the size: scaled extents of 0.4 and 0.3 give 0.48, while 0.1 and 0.1
  // give 0.12, raised to 0.25.
  const float radius = std::max(std::max(extents.x, extents.z) * 1.2f, kMinShadowRadius);
  const glm::vec3 feet = root->Position() + glm::vec3(0.0f, kShadowLift, 0.0f);
  // The two axes lie along world x and z, so the blob stays flat however the body is turned.
  shadows_.Add(feet, {radius, 0.0f, 0.0f}, {0.0f, 0.0f, radius},
               Color{0.0f, 0.0f, 0.0f, kShadowOpacity});
}

void GlRenderer::AddParticles(const ParticleSystem& effect) {
  const Handle handle = effect.GetHandle();
  // The index fills the upper 32 bits and the generation the lower ones, so the seed depends on
  // the handle and not on the order of the walk.
  const std::uint64_t seed = (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
  ParticleLook::Sample(seed, effect.PlaybackTime(), effect.duration, effect.loop, sprites_);
  const Transform& at = effect.transform();
  // One factor for all axes keeps the particles round under an uneven scale.
  const float scale = Largest(at.LossyScale());
  const glm::vec3 origin = at.Position();
  for (const ParticleSprite& sprite : sprites_) {
    const float radius = sprite.radius * scale;
    // Spanning each sprite with the camera's right and up axes turns it to face the view. The
    // offset is scaled but not rotated with the effect.
    particles_.Add(origin + sprite.offset * scale, cameraRight_ * radius, cameraUp_ * radius,
                   sprite.color);
  }
}

void GlRenderer::DrawOverlays() {
  if (overlays_.empty()) {
    return;
  }
  painter_.Begin(Screen::Width(), Screen::Height());
  // Overlays are drawn in the order they were added, inside one Begin and End pair.
  for (const std::unique_ptr<ScreenOverlay>& overlay : overlays_) {
    overlay->Draw(painter_);
  }
  painter_.End();
}

}  // namespace bonk
