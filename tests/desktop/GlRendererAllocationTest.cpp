// What a drawn frame allocates: once its meshes, pictures and glyphs are on the GPU, a frame
// of the same world allocates nothing, and objects that draw nothing do not make the renderer
// allocate as it walks past them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "OffscreenGl.h"
#include "TestMeshes.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/UiOverlay.h"

namespace {

// Allocations on this thread while counting is on. The whole test program allocates through
// here; only the counting differs. Sanitizer builds keep their own allocator and skip.
thread_local bool gCounting = false;
thread_local long gAllocations = 0;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCountable = false;
#else
constexpr bool kCountable = true;
#endif

[[maybe_unused]] void* Allocate(std::size_t size) {
  if (gCounting) {
    ++gAllocations;
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
#endif

namespace bonk::test {
namespace {

// Stands for what bones, colliders and scripts carry: a component that draws nothing.
class Inert final : public Component {};

class GlRendererAllocationTest : public OffscreenGlTest {
 protected:
  // Allocations of one drawn frame, after a few drawn frames to settle caches.
  static long DrawnFrameAllocations(World& world) {
    GlRenderer& renderer = world.GetSystem<GlRenderer>();
    for (int frame = 0; frame < 3; ++frame) {
      world.Tick(1.0f / 60.0f);
      renderer.Draw();
    }
    world.Tick(1.0f / 60.0f);
    gAllocations = 0;
    gCounting = true;
    renderer.Draw();
    gCounting = false;
    return gAllocations;
  }
};

TEST_F(GlRendererAllocationTest, ObjectsThatDrawNothingAreWalkedPastWithoutAllocating) {
  if (!kCountable) {
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
  }
  World world;
  AddTestCamera(world);
  GameObject& body = world.CreateObject("Body");
  body.AddComponent<MeshRenderer>().mesh.Set(MakeBox({1, 1, 1}, {1, 1, 1, 1}));
  const long alone = DrawnFrameAllocations(world);

  // A skeleton's worth of bones under the body, each carrying a component.
  Transform* parent = &body.transform();
  for (int bone = 0; bone < 60; ++bone) {
    GameObject& joint = world.CreateObject("Bone" + std::to_string(bone), parent);
    joint.AddComponent<Inert>();
    parent = bone % 3 == 0 ? &body.transform() : &joint.transform();
  }
  EXPECT_EQ(alone, 0) << "a frame like the last one";
  const long withBones = DrawnFrameAllocations(world);
  EXPECT_EQ(withBones, 0) << "sixty objects that draw nothing";
}

TEST_F(GlRendererAllocationTest, TheUserInterfaceIsDrawnWithoutAllocating) {
  if (!kCountable) {
    GTEST_SKIP() << "allocations are not counted under the sanitizers";
  }
  UseTestAssets();
  World world;
  AddTestCamera(world);
  world.GetSystem<GlRenderer>().AddOverlay(std::make_unique<UiOverlay>(world));
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  const auto element = [&](const std::string& name, glm::vec2 at) -> GameObject& {
    GameObject& object = world.CreateObject(name, &canvas.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = glm::vec2(0.5f);
    rect.anchoredPosition = at;
    rect.sizeDelta = {400.0f, 200.0f};
    return object;
  };
  // A countdown ring part way round, with a picture whose name is too long to sit inline.
  Image& ring = element("Ring", {0.0f, 300.0f}).AddComponent<Image>();
  ring.sprite = AssetPath{"sprites/countdown_ring_that_is_named_at_length.png"};
  ring.fill.method = FillMethod::Radial360;
  ring.SetFillAmount(0.6f);
  Label& label = element("Caption", {0.0f, -300.0f}).AddComponent<Label>();
  label.Format("<b>LEVEL</b> <size=60><color=#FFC107>{0}</color></size> of a long run", 12);
  EXPECT_EQ(DrawnFrameAllocations(world), 0);
}

}  // namespace
}  // namespace bonk::test
