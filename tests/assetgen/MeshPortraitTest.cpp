// Item portraits: the model fills the picture inside its margin, and nearer faces hide the
// ones behind them whatever order they were built in.
#include <gtest/gtest.h>

#include "MeshData.h"
#include "MeshPortrait.h"

namespace bonk::assetgen {
namespace {

// A square of side 2 facing the viewer (+Z) at depth z, in one colour.
void AddSquare(MeshData& mesh, float z, float half, const glm::vec4& color) {
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (const glm::vec2 corner :
       {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
    mesh.positions.emplace_back(corner * half, z);
    mesh.normals.emplace_back(0, 0, 1);
    mesh.colors.push_back(color);
    mesh.joints.push_back(0);
  }
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
    mesh.indices.push_back(first + i);
  }
}

TEST(MeshPortraitTest, TheModelFillsThePictureInsideItsMargin) {
  MeshData mesh;
  AddSquare(mesh, 0.0f, 1.0f, glm::vec4(1, 0, 0, 1));
  const SpriteCanvas picture = MeshPortrait(mesh, {.margin = 0.25f}, 64);
  ASSERT_EQ(picture.Width(), 64);
  EXPECT_FLOAT_EQ(picture.At(32, 32).a, 1.0f);
  EXPECT_FLOAT_EQ(picture.At(17, 17).a, 1.0f) << "just inside the square's corner";
  EXPECT_FLOAT_EQ(picture.At(15, 32).a, 0.0f) << "in the margin";
  EXPECT_GT(picture.At(32, 32).r, 0.5f);
  EXPECT_FLOAT_EQ(picture.At(32, 32).g, 0.0f);
}

TEST(MeshPortraitTest, TheNearerFaceShowsWhicheverWasBuiltFirst) {
  const glm::vec4 red(1, 0, 0, 1);
  const glm::vec4 blue(0, 0, 1, 1);
  for (const bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near face first" : "near face last");
    MeshData mesh;
    if (nearFirst) {
      AddSquare(mesh, 1.0f, 0.5f, blue);
    }
    AddSquare(mesh, 0.0f, 1.0f, red);
    if (!nearFirst) {
      AddSquare(mesh, 1.0f, 0.5f, blue);
    }
    const SpriteCanvas picture = MeshPortrait(mesh, {}, 64);
    EXPECT_GT(picture.At(32, 32).b, 0.5f);
    EXPECT_FLOAT_EQ(picture.At(32, 32).r, 0.0f);
    EXPECT_GT(picture.At(8, 32).r, 0.5f) << "the far face shows around the near one";
  }
}

TEST(MeshPortraitTest, TurningTheModelShowsItsSide) {
  MeshData mesh;
  // A thin slab seen edge-on from the front, its broad face towards +X.
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (const glm::vec3 corner :
       {glm::vec3(0, -1, -1), glm::vec3(0, -1, 1), glm::vec3(0, 1, 1), glm::vec3(0, 1, -1)}) {
    mesh.positions.push_back(corner);
    mesh.normals.emplace_back(1, 0, 0);
    mesh.colors.emplace_back(0, 1, 0, 1);
    mesh.joints.push_back(0);
  }
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
    mesh.indices.push_back(first + i);
  }
  const SpriteCanvas front = MeshPortrait(mesh, {.yaw = 0.0f}, 32);
  const SpriteCanvas side = MeshPortrait(mesh, {.yaw = 90.0f}, 32);
  EXPECT_FLOAT_EQ(front.At(8, 16).a, 0.0f) << "edge-on, nothing beside the middle";
  EXPECT_FLOAT_EQ(side.At(8, 16).a, 1.0f) << "its broad face fills the picture";
}

}  // namespace
}  // namespace bonk::assetgen
