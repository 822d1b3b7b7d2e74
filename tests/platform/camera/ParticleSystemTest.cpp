// Particle effects without a window: they keep the state that game code reads.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderServiceComponents.h"
#include "platform/render/ShakeTween.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk {
namespace {

// Follows a ParticleSystem through play, restart, loop and hiding by ticking a World in steps of
// 0.1 s and reading back its state. The fixture's effect lasts 0.5 s, so five ticks end one run.
// Play is called between ticks, so the next tick counts in full.
class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() : effect(world.CreateObject("Puff").AddComponent<ParticleSystem>()) {
    world.SetRethrowHookErrors(true);
    effect.duration = 0.5f;
    world.Tick(0.1f);  // the effect's first frame
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Tick(0.1f);
    }
  }
  // The world must be declared before effect: members are built in this order, and the reference
  // is bound to a component created in the world.
  World world;
  ParticleSystem& effect;
};

TEST_F(ParticleSystemTest, PlaysForItsDurationThenStops) {
  effect.Play();
  Run(4);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_NEAR(effect.PlaybackTime(), 0.4f, 1e-5f);
  Run(1);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_EQ(effect.PlayCount(), 1);
}

TEST_F(ParticleSystemTest, PlayRestartsAndCounts) {
  effect.Play();
  Run(3);
  effect.Play();
  EXPECT_EQ(effect.PlaybackTime(), 0.0f);
  // Seven ticks since the first Play, but only 0.4 s since the restart, so it must still be
  // playing.
  Run(4);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.PlayCount(), 2);
}

TEST_F(ParticleSystemTest, LoopingPlaysUntilStopped) {
  effect.loop = true;
  effect.Play();
  // 2.3 s is four rounds of 0.5 s and 0.3 s of the fifth.
  Run(23);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_NEAR(effect.PlaybackTime(), 0.3f, 1e-3f);
  effect.Stop();
  EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleSystemTest, HiddenEffectsStopAndRefuseToPlay) {
  effect.Play();
  effect.gameObject().SetActive(false);
  EXPECT_FALSE(effect.IsPlaying());
  effect.Play();
  EXPECT_FALSE(effect.IsPlaying());
  // The refused Play is not counted.
  EXPECT_EQ(effect.PlayCount(), 1);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenShown) {
  GameObject& object = world.CreateObject("Confetti");
  // Hidden first, so that playOnAwake is set before the object is shown.
  object.SetActive(false);
  auto& confetti = object.AddComponent<ParticleSystem>();
  confetti.playOnAwake = true;
  EXPECT_FALSE(confetti.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(confetti.IsPlaying());
}

TEST(RenderServiceComponentsTest, SceneFilesCanCreateCameraEffectsAndShake) {
  ComponentRegistry registry;
  RegisterRenderServiceComponents(registry);
  // The cast gives null both for a missing component and for one of another type, so either fails
  // the test.
  EXPECT_NE(dynamic_cast<Camera*>(registry.Create("Camera").get()), nullptr);
  EXPECT_NE(dynamic_cast<ParticleSystem*>(registry.Create("ParticleSystem").get()), nullptr);
  EXPECT_NE(dynamic_cast<ShakeTween*>(registry.Create("ShakeTween").get()), nullptr);
}

}  // namespace
}  // namespace bonk
