// A game scene built in code for the enemies' tests: an arena floor on the roam disc, the
// player with its colliders, trigger, scaler and death visuals, the follow camera, screens,
// the game manager with two characters, and a spawner that populates the level from its
// records with the enemy template. Every frame is one physics step.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <vector>

#include "camera_hud/CameraFollow.h"
#include "common/TempDir.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "enemies/LevelData.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"

namespace bonk::test {

class EnemySceneTest : public ::testing::Test {
 public:
  // The roam height: enemies standing on the floor have their origin here.
  static constexpr float kHeight = 3.0f;
  static constexpr float kFloorTop = 2.0f;
  // The player's capsule centre sits one unit above its feet.
  static constexpr float kPlayerHeight = kFloorTop + 1.1f;
  // The middle of the roam disc.
  static constexpr glm::vec3 kCentre{-120.0f, kHeight, 0.0f};

 protected:
  static constexpr float kFrame = 0.02f;
  // The clips at the hammer speed 2: the smash and the lift each take 0.25 s.
  static constexpr float kSmashTime = 0.25f;
  static constexpr float kLiftTime = 0.25f;
  // The enemy template's capsule radius: enemies closer than twice this touch.
  static constexpr float kEnemyRadius = 0.3f;

  EnemySceneTest();
  ~EnemySceneTest() override;

  // Builds the scene with a spawn point at each position; the player stands at playerAt,
  // far from everything unless a test says otherwise. Nothing has run yet.
  void Build(std::vector<LevelData> levels, const std::vector<glm::vec3>& spawnAt,
             const glm::vec3& playerAt = kCentre + glm::vec3(60.0f, 0.1f, 0.0f));
  // The spawner's first frame (population), then the enemies' first frame.
  void Populate();
  // The home screen's play control, with the enemies kept standing, then the frames until
  // the player may move.
  void StartPlayWithStandingEnemies();

  AIController& Enemy(int i) const;
  // Puts an enemy at a point facing along forward (level).
  static void Place(AIController& enemy, const glm::vec3& position,
                    const glm::vec3& forward = {0.0f, 0.0f, 1.0f});
  // The sum of the points of every living character, the player included.
  int LivingPoints() const;

  void Frames(int count);
  void RunFor(float seconds);
  template <class Condition>
  void RunUntil(Condition condition, float limit = 10.0f) {
    const double end = world.ElapsedTime() + limit;
    while (!condition()) {
      ASSERT_LT(world.ElapsedTime(), end) << "condition not reached in time";
      world.Tick(kFrame);
    }
  }
  // A full tap: down in one frame, up in the next, which swings the player's hammer.
  void Tap();
  float Now() const { return static_cast<float>(world.ElapsedTime()); }

  TempDir dir;
  World world;
  ScriptedInput* input = nullptr;
  std::vector<int> announced;

  Ref<PlayerController> player;
  Ref<AISpawner> spawner;
  Ref<GameManager> manager;
  Ref<CameraFollow> cameraFollow;
  Ref<Camera> camera;
  Ref<Transform> enemyParent;
  Ref<GameObject> playerCharacter;
  Ref<GameObject> enemyCharacter;
  Ref<AIController> enemyTemplate;

 private:
  void OnAiGetKilled(int remaining) { announced.push_back(remaining); }
  GameObject& BuildCharacter(Transform& templates, const char* name);
  AIController& BuildEnemyTemplate(Transform& templates);
  void BuildScreens();
  void BuildCamera();
  void BuildPlayer(const glm::vec3& at);
};

}  // namespace bonk::test
