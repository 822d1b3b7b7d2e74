// A game scene built in code for the player's tests: an arena floor, the player with its
// colliders, trigger, scaler and death visuals, the follow camera with its shake, effects,
// sounds, screens, the game manager that dresses the player, a spawner and enemies standing
// where a test puts them. Input comes from a script; every frame is one physics step.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "camera_hud/CameraFollow.h"
#include "common/TempDir.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "flow/GameManager.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Joystick.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShakeTween.h"
#include "player/AnimationManager.h"
#include "player/ObjectScaler.h"
#include "player/PlayerController.h"
#include "player/PlayerDeath.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/UiMananger.h"
#include "util/SoundManager.h"

namespace bonk::test {

class PlayerSceneTest : public ::testing::Test {
 public:
  // Feet on the floor, the capsule's centre one unit up.
  static constexpr float kStandingHeight = 1.1f;

 protected:
  // One physics step per frame.
  static constexpr float kFrame = 0.02f;
  // The clips at the hammer speed 2: the smash and the lift each take 0.25 s.
  static constexpr float kSmashTime = 0.25f;
  static constexpr float kLiftTime = 0.25f;
  static constexpr float kPlayerSpeed = 5.0f;

  PlayerSceneTest();
  ~PlayerSceneTest() override;

  // Builds the scene: a level of `levelEnemies` enemies, of which those at `enemyPositions`
  // stand in the arena (the rest are already counted as gone from it).
  void Build(int levelEnemies, const std::vector<glm::vec3>& enemyPositions);
  // The home screen's play control, then the frames until the player may move.
  void StartPlay();

  void Frames(int count);
  // Frames until `seconds` of game time have passed.
  void RunFor(float seconds);
  // Frames until the condition holds; fails the test after `limit` seconds.
  template <class Condition>
  void RunUntil(Condition condition, float limit = 10.0f) {
    const double end = world.ElapsedTime() + limit;
    while (!condition()) {
      ASSERT_LT(world.ElapsedTime(), end) << "condition not reached in time";
      world.Tick(kFrame);
    }
  }

  // Arrive with the next frame.
  void FingerDown();
  void FingerUp();
  void SetJoystick(glm::vec2 axes);
  void PressKey(Key key);
  // A full tap: down in one frame, up in the next, which swings the hammer.
  void Tap();

  float Now() const { return static_cast<float>(world.ElapsedTime()); }
  int PlayCount(const Ref<AudioSource>& source) const { return source->PlayCount(); }

  TempDir dir;
  World world;
  ScriptedInput* input = nullptr;
  std::vector<int> announced;

  Ref<PlayerController> player;
  Ref<ObjectScaler> scaler;
  Ref<PlayerDeath> death;
  Ref<CharacterController> body;
  Ref<CapsuleCollider> capsule;
  Ref<RigidBody> rigidbody;
  Ref<SphereCollider> trigger;
  Ref<GameObject> baseCircle;
  Ref<GameObject> characterTemplate;
  Ref<CameraFollow> cameraFollow;
  Ref<Camera> camera;
  Ref<ShakeTween> shake;
  Ref<Transform> dancePoint;
  Ref<ParticleSystem> puff;
  std::vector<Ref<ParticleSystem>> confetti;
  Ref<SoundManager> sounds;
  Ref<UiMananger> screens;
  Ref<LevelWin> winScreen;
  Ref<LevelLose> loseScreen;
  Ref<GameManager> manager;
  Ref<AISpawner> spawner;
  Ref<Joystick> joystick;
  std::vector<Ref<AIController>> enemies;

 private:
  void OnAiGetKilled(int remaining) { announced.push_back(remaining); }
  GameObject& BuildCharacterTemplate(Transform& templates);
  void BuildScreens();
  void BuildSounds();
  void BuildCamera();
  void BuildPlayer();
  AIController& BuildEnemy(int index, const glm::vec3& position);
};

}  // namespace bonk::test
