// A GL context with an offscreen picture to draw into, through SDL's windowless video driver:
// the drawing tests run with no display. Tests skip, saying why, only where no GL context can
// be made at all.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/PixelCapture.h"
#include "platform/window/GlWindow.h"
#include "platform/window/SdlSubsystem.h"

namespace bonk {
class Camera;
class GlRenderer;
class World;
}  // namespace bonk

namespace bonk::test {

class OffscreenGlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  void SetUp() override;
  void TearDown() override;

  Picture Capture() const { return ReadPixels(kWidth, kHeight); }
  // Keeps the picture in the build folder for a person to look at.
  static void Keep(const Picture& picture, const std::string& name);

  std::optional<SdlSubsystem> video_;
  std::optional<GlWindow> context_;
  std::optional<GlFramebuffer> target_;
};

// The main camera of the drawing tests: five units in front of the origin, a little above it,
// looking along +z with a 50 degree field of view.
Camera& AddTestCamera(World& world);
// The renderer's clear colour as the picture holds it.
glm::u8vec4 ClearColorOf(GlRenderer& renderer);
// The pixel a world point is drawn at (x from the left, y from the top), clamped to the picture.
glm::ivec2 PixelOf(const Camera& camera, const glm::vec3& world, const Picture& picture);
// Pixels that differ from the colour by more than tolerance in any channel.
int CountDifferent(const Picture& picture, const glm::u8vec4& color, int tolerance = 6);
bool Near(const glm::u8vec4& a, const glm::u8vec4& b, int tolerance = 6);
// The assets folders: generated models in the build tree, fonts in the source tree.
void UseTestAssets();

}  // namespace bonk::test
