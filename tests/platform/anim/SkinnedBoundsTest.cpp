// The box a skinned character reports for culling, checked against its mesh skinned vertex by
// vertex while the animation player runs every clip of the model: no part of the body may
// stick out of it (it would vanish at a screen edge while on screen), and the box stays close
// to what the clips reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bonk::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The mesh as the skin matrices put it now, in world space.
std::vector<glm::vec3> SkinnedVertices(const SkinnedMeshRenderer& renderer) {
  const Mesh& mesh = *renderer.SharedMesh();
  const std::vector<glm::mat4> skin = renderer.SkinMatrices();
  std::vector<glm::vec3> vertices;
  vertices.reserve(mesh.positions.size());
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    glm::vec4 sum(0.0f);
    for (int k = 0; k < 4; ++k) {
      sum += mesh.weights[v][k] * (skin[mesh.joints[v][k]] * glm::vec4(mesh.positions[v], 1.0f));
    }
    vertices.emplace_back(sum);
  }
  return vertices;
}

class SkinnedBoundsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
    world.SetRethrowHookErrors(true);
    World::Batch batch(world);
    character.AddComponent<ModelInstance>().model =
        AssetPath{std::string("models/") + GetParam() + ".glb"};
    anim = &character.AddComponent<Animation>();
    batch.Commit();
    // Somewhere off the origin, turned and grown, as a killer in the arena. A quarter turn
    // keeps an axis-aligned box as tight as it was, so its size can be compared.
    character.transform().SetPosition({4.0f, 0.5f, -7.0f});
    character.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    character.transform().SetLocalScale(glm::vec3(1.6f));
    body = character.GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->SharedMesh(), nullptr);
  }

  // Vertices outside the reported box at the current pose; every vertex goes into reached.
  int Outside(std::optional<Bounds>& reached) const {
    Bounds box = body->WorldBounds();
    box.extents += glm::vec3(1e-4f);
    int outside = 0;
    for (const glm::vec3& vertex : SkinnedVertices(*body)) {
      outside += box.Contains(vertex) ? 0 : 1;
      reached ? reached->Encapsulate(vertex) : void(reached = Bounds{vertex, glm::vec3(0.0f)});
    }
    return outside;
  }

  World world;
  GameObject& character = world.CreateObject("Character");
  Animation* anim = nullptr;
  const SkinnedMeshRenderer* body = nullptr;
};

TEST_P(SkinnedBoundsTest, EveryClipKeepsTheWholeBodyInsideTheBox) {
  std::optional<Bounds> rest;
  ASSERT_EQ(Outside(rest), 0);
  std::optional<Bounds> reached = rest;
  // One clip after another, so that a clip that ends leaves its pose under the next one.
  for (AnimationState* state : anim->States()) {
    SCOPED_TRACE(state->name);
    ASSERT_TRUE(anim->Play(state->name));
    for (float t = 0.0f; t <= state->length + kFrame; t += kFrame) {
      world.Tick(kFrame);
      ASSERT_EQ(Outside(reached), 0) << "at " << t << " s";
    }
  }
  // The clips swing a limb far out of the rest pose, so a rest box would lose it.
  const float restReach = std::max(rest->extents.x, rest->extents.z);
  EXPECT_GT(std::max(reached->extents.x, reached->extents.z), restReach + 0.3f);
  // And the box is not much roomier than the clips need (each joint's share is a box of its
  // own, so a tilted one adds a little): a box around everything a limb could ever reach
  // would keep far more characters drawn off screen.
  const Bounds box = body->WorldBounds();
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    EXPECT_LT(box.extents[axis], reached->extents[axis] * 1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, SkinnedBoundsTest,
                         ::testing::Values("char_reg_1", "char_reg_6", "char_ep_3", "char_ep_9"));

}  // namespace
}  // namespace bonk::test
