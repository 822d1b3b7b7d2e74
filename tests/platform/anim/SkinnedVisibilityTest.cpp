// Whether a skinned character touches a camera's view, asked every frame for every enemy (it
// decides which off-screen arrows show): the quick answer must be the one of the character's
// box against the view, for every clip, every camera turn and right at the view's edges.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/math/Frustum.h"
#include "platform/math/Rotation.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bonk::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SkinnedVisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssetPaths::AddRoot(BONK_TEST_ASSETS_DIR);
    world.SetRethrowHookErrors(true);
    World::Batch batch(world);
    character.AddComponent<ModelInstance>().model = AssetPath{"models/char_reg_1.glb"};
    anim = &character.AddComponent<Animation>();
    camera = &world.CreateObject("Camera").AddComponent<Camera>();
    batch.Commit();
    character.transform().SetParent(&holder.transform(), false);
    character.transform().SetLocalPosition({4.0f, 0.5f, -7.0f});
    character.transform().SetLocalRotation(Euler(0.0f, 30.0f, 0.0f));
    character.transform().SetLocalScale(glm::vec3(1.6f));
    camera->transform().SetPosition({4.0f, 2.0f, -19.0f});
    body = character.GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->rootBone.Get(), nullptr);
  }

  bool Exact() const { return TestPlanesAABB(camera->FrustumPlanes(), body->WorldBounds()); }
  bool Quick() const { return body->TouchesPlanes(camera->FrustumPlanes()); }

  void TurnCamera(float yaw, float pitch) {
    camera->transform().SetRotation(Euler(pitch, yaw, 0.0f));
  }

  // Turns the camera across the character from one side of the view to the other, and where
  // the answer flips, closes in on the edge: the quick answer must match at every step.
  void SweepAcrossTheView() {
    for (const float pitch : {-35.0f, 0.0f, 25.0f}) {
      bool before = false;
      for (float yaw = -70.0f; yaw <= 70.0f; yaw += 1.0f) {
        TurnCamera(yaw, pitch);
        const bool exact = Exact();
        ASSERT_EQ(Quick(), exact) << "yaw " << yaw << " pitch " << pitch;
        if (yaw > -70.0f && exact != before) {
          CloseInOnTheEdge(yaw - 1.0f, yaw, pitch);
        }
        before = exact;
        (exact ? seen : unseen) += 1;
      }
    }
  }

  void CloseInOnTheEdge(float low, float high, float pitch) {
    TurnCamera(low, pitch);
    const bool lowSide = Exact();
    for (int step = 0; step < 24; ++step) {
      const float middle = 0.5f * (low + high);
      TurnCamera(middle, pitch);
      const bool exact = Exact();
      ASSERT_EQ(Quick(), exact) << "yaw " << middle << " pitch " << pitch;
      (exact == lowSide ? low : high) = middle;
      ++edges;
    }
  }

  World world;
  GameObject& holder = world.CreateObject("Holder");
  GameObject& character = world.CreateObject("Character");
  Animation* anim = nullptr;
  Camera* camera = nullptr;
  const SkinnedMeshRenderer* body = nullptr;
  int seen = 0;
  int unseen = 0;
  int edges = 0;
};

TEST_F(SkinnedVisibilityTest, EveryClipAgreesWithTheBoxAllAcrossTheView) {
  for (AnimationState* state : anim->States()) {
    SCOPED_TRACE(state->name);
    ASSERT_TRUE(anim->Play(state->name));
    for (float t = 0.0f; t <= state->length; t += 10.0f * kFrame) {
      world.Tick(10.0f * kFrame);
      SweepAcrossTheView();
    }
  }
  // The sweeps saw the character, lost it, and crossed the view's edges many times.
  EXPECT_GT(seen, 100);
  EXPECT_GT(unseen, 100);
  EXPECT_GT(edges, 200);
}

TEST_F(SkinnedVisibilityTest, APoseSetFromCodeUnderAStretchedParentAgreesToo) {
  world.Tick(kFrame);
  // A squashed, stretched parent under a turned character shears its skeleton's space, and a
  // quaternion set as given need not have length one.
  holder.transform().SetLocalScale({1.0f, 2.5f, 0.4f});
  character.transform().SetLocalRotation(Euler(20.0f, 30.0f, 10.0f));
  Transform& root = *body->rootBone.Get();
  root.SetLocalUnitRotation(glm::quat(1.3f, 0.2f, -0.4f, 0.5f));
  root.SetLocalScale({1.5f, 0.7f, 1.1f});
  root.SetLocalPosition({0.3f, -0.2f, 0.6f});
  SweepAcrossTheView();
  EXPECT_GT(seen, 20);
  EXPECT_GT(unseen, 20);
  EXPECT_GT(edges, 50);
}

TEST_F(SkinnedVisibilityTest, FarFromTheOriginTheEdgesStillAgree) {
  world.Tick(kFrame);
  // Big coordinates round more coarsely: the quick answer must leave more to the exact one.
  holder.transform().SetPosition({30000.0f, 0.0f, -20000.0f});
  camera->transform().SetPosition(glm::vec3(30004.0f, 2.0f, -20019.0f));
  SweepAcrossTheView();
  EXPECT_GT(seen, 20);
  EXPECT_GT(unseen, 20);
}

}  // namespace
}  // namespace bonk::test
