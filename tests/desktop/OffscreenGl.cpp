/*
 * Sets up and takes down the offscreen GL context for each drawing test, and gives the tests their
 * helpers for reading the picture. SetUp makes video, window and target in that order, and
 * TearDown lets them go in reverse. The helpers count picture rows from the top, while screen
 * points count from the bottom.
 */
#include "OffscreenGl.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlRenderer.h"

namespace bonk::test {

// The offscreen driver must be chosen before SDL's video starts. When any of the three steps
// throws, the skip returns from here, so the target is never bound; a derived SetUp still goes on
// and must check IsSkipped itself.
void OffscreenGlTest::SetUp() {
  SdlSubsystem::PreferOffscreenVideo();
  try {
    video_.emplace(SDL_INIT_VIDEO);
    // The window can be tiny because the tests draw into the target, which has the picture's own
    // size.
    context_.emplace(WindowSettings{"test", 16, 16, false});
    target_.emplace(kWidth, kHeight);
  } catch (const std::exception& error) {
    GTEST_SKIP() << "no GL context can be made here: " << error.what();
  }
  target_->Bind();
  Screen::SetSize(kWidth, kHeight);
  UseTestAssets();
}

// This also runs after a skip, when some of the optionals are empty; resetting those does nothing.
void OffscreenGlTest::TearDown() {
  Screen::Reset();
  target_.reset();
  context_.reset();
  video_.reset();
}

void OffscreenGlTest::Keep(const Picture& picture, const std::string& name) {
  const std::filesystem::path folder = BONK_TEST_PICTURES_DIR;
  std::filesystem::create_directories(folder);
  WritePng(folder / (name + ".png"), picture);
}

glm::ivec2 PixelOf(const Camera& camera, const glm::vec3& world, const Picture& picture) {
  const glm::vec3 screen = camera.WorldToScreenPoint(world);
  const int x = std::clamp(static_cast<int>(screen.x), 0, picture.width - 1);
  // Turns the row over: in a picture 480 high, screen height 100 is row 480 - 1 - 100 = 379.
  const int y = std::clamp(picture.height - 1 - static_cast<int>(screen.y), 0, picture.height - 1);
  return {x, y};
}

bool Near(const glm::u8vec4& a, const glm::u8vec4& b, int tolerance) {
  // Alpha is left out, so two colours that differ only there count as near.
  for (int k = 0; k < 3; ++k) {
    if (std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k])) > tolerance) {
      return false;
    }
  }
  return true;
}

int CountDifferent(const Picture& picture, const glm::u8vec4& color, int tolerance) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      count += Near(picture.At(x, y), color, tolerance) ? 0 : 1;
    }
  }
  return count;
}

void UseTestAssets() {
  AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
  AssetPaths::AddRoot(std::filesystem::path(BONK_SOURCE_DIR) / "assets");
}

Camera& AddTestCamera(World& world) {
  GameObject& eye = world.CreateObject("Main Camera");
  eye.SetTag(std::string(Camera::kMainCameraTag));
  eye.transform().SetPosition({0.0f, 1.0f, -5.0f});
  Camera& camera = eye.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;
  return camera;
}

glm::u8vec4 ClearColorOf(GlRenderer& renderer) {
  return glm::u8vec4(glm::round(renderer.Lighting().clearColor * 255.0f), 255);
}

}  // namespace bonk::test
