// Frames shown through the window one after another: the driver's memory stays level instead
// of gathering every frame's drawing until it runs out.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/common.hpp>
#include <memory>
#include <vector>

#include "OffscreenGl.h"
#include "platform/core/World.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/ScreenOverlay.h"
#include "platform/render/gl/ScreenPainter.h"

namespace bonk::test {
namespace {

// Small pictures that alternate, so that every quad starts a new draw with a new texture.
class CheckerOverlay final : public ScreenOverlay {
 public:
  static constexpr int kQuads = 40;

  CheckerOverlay() {
    constexpr std::array<unsigned char, 16> kRed = {255, 0, 0, 255, 200, 0, 0, 255,
                                                    200, 0, 0, 255, 255, 0, 0, 255};
    constexpr std::array<unsigned char, 16> kBlue = {0, 0, 255, 255, 0, 0, 200, 255,
                                                     0, 0, 200, 255, 0, 0, 255, 255};
    textures_[0] = GlTextureCache::Upload(kRed.data(), 2, 2, false);
    textures_[1] = GlTextureCache::Upload(kBlue.data(), 2, 2, false);
  }

  void Draw(ScreenPainter& painter) override {
    constexpr std::array<glm::vec2, 4> kUvs = {glm::vec2{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < kQuads; ++i) {
      const float x = static_cast<float>(i % 8) * 30.0f;
      const float y = static_cast<float>(i / 8) * 60.0f;
      const std::array<glm::vec2, 4> corners = {
          glm::vec2{x, y}, {x + 200, y}, {x + 200, y + 300}, {x, y + 300}};
      painter.Quad(corners, kUvs, textures_[static_cast<std::size_t>(i % 2)].Id(),
                   Color{1, 1, 1, 0.5f});
    }
  }

 private:
  std::array<GlName, 2> textures_;
};

// Small blocks in the arenas and large ones mapped on their own.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

bool HeapIsCounted() {
  // Replacement allocators (the sanitizers') leave glibc's counters at zero.
  const std::size_t before = HeapInUse();
  std::vector<char> block(std::size_t{1} << 20, 1);
  // Keeps the compiler from leaving the block out.
  asm volatile("" : : "r"(block.data()) : "memory");
  return HeapInUse() >= before + block.size() / 2;
}

class GlWindowFrameTest : public OffscreenGlTest {};

TEST_F(GlWindowFrameTest, ShownFramesDoNotPileUpInTheDriver) {
  if (!HeapIsCounted()) {
    GTEST_SKIP() << "the heap in use cannot be read with this allocator";
  }
  World world;
  GlRenderer& renderer = world.GetSystem<GlRenderer>();
  renderer.AddOverlay(std::make_unique<CheckerOverlay>());
  constexpr int kSettleFrames = 10;
  constexpr int kFrames = 120;
  std::vector<std::size_t> inUse;
  for (int frame = 0; frame < kSettleFrames + kFrames; ++frame) {
    world.Tick(1.0f / 60.0f);
    context_->Swap();
    if (frame >= kSettleFrames) {
      inUse.push_back(HeapInUse());
    }
  }
  const auto [low, high] = std::minmax_element(inUse.begin(), inUse.end());
  // A frame's own drawing, a few frames in flight, is well under this; frames gathered
  // without end pass it within the run.
  constexpr std::size_t kLevelBytes = 12u << 20;
  EXPECT_LT(*high - *low, kLevelBytes) << "from " << (*low >> 20) << " MB to " << (*high >> 20)
                                       << " MB of heap over " << kFrames << " frames";
  const glm::u8vec4 background(glm::round(renderer.Lighting().clearColor * 255.0f), 255);
  EXPECT_GT(CountDifferent(Capture(), background, 20), kWidth * kHeight / 4)
      << "the quads were drawn";
}

}  // namespace
}  // namespace bonk::test
