/*
 * Builds a small playable level and steps it by hand for tests of the enemies. The constructor
 * prepares process-wide state (preferences, random seed, asset roots, component registry) that the
 * world's objects rely on, and the destructor undoes much of it so that one test does not leak
 * into the next. Build creates and wires the whole scene inside one batch, and Populate then runs
 * the frames in which the spawner fills its list of enemies. Enemy, LivingPoints and
 * StartPlayWithStandingEnemies read that scene through the refs Build stores, so they need Build
 * first, and Enemy also needs Populate.
 */
#include "EnemyScene.h"

#include <memory>
#include <string>
#include <utility>

#include "common/TestHud.h"
#include "enemies/EnemiesComponents.h"
#include "flow/PlayerData.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Curve.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderServiceComponents.h"
#include "platform/render/ShakeTween.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/AnimationManager.h"
#include "player/ClipModel.h"
#include "player/ObjectScaler.h"
#include "player/PlayerComponents.h"
#include "player/PlayerDeath.h"
#include "screens/HomeScreen.h"
#include "screens/LevelLose.h"
#include "screens/LevelWin.h"
#include "screens/Loading.h"
#include "screens/RateUS_Share.h"
#include "screens/Settings.h"
#include "screens/UiMananger.h"
#include "shop/ShopComponents.h"
#include "shop/ShopDisplay.h"
#include "shop/Shope.h"
#include "util/SoundManager.h"

namespace bonk::test {
namespace {

// Static members outlive a fixture, so this runs both before a test and after it. A class that
// gains static state used by these scenes needs its reset added here.
void ResetStaticState() {
  PlayerData::ResetStaticState();
  GameManager::ResetStaticState();
  UiMananger::ResetStaticState();
  AISpawner::ResetStaticState();
  SoundManager::ResetStaticState();
}

// Returns the component rather than its object, so the result can be assigned straight to a
// UiMananger field.
template <class T>
T& Screen(World& world, Transform& canvas, const std::string& name) {
  return world.CreateObject(name, &canvas).AddComponent<T>();
}

}  // namespace

// The members dir and world already exist when this body runs. Build creates the scene objects
// later, so their components find the registry, the asset root and the input source in place.
EnemySceneTest::EnemySceneTest() {
  Prefs::Open(dir.Path() / "prefs.sqlite");
  ResetStaticState();
  // Set after the reset above, which could otherwise overwrite it.
  UiMananger::first = false;
  Device::SetCurrent(std::make_unique<HeadlessDevice>());
  // A fixed seed makes the random draws repeat from run to run.
  Random::InitState(7);
  world.SetRethrowHookErrors(true);
  ModelCache::Clear();
  // Old roots go first, so that "character.gltf" resolves to the file written into this test's own
  // directory.
  AssetPaths::ClearRoots();
  AssetPaths::AddRoot(dir.Path());
  // The clips are written at twice their playing time: 2 * 0.25 = 0.5 s long, which at speed 2
  // lasts 0.25 s.
  WriteClipModel(dir.Path() / "character.gltf", {{"Walk", 1.0f, true},
                                                 {"Smash", 2.0f * kSmashTime, false},
                                                 {"Lift", 2.0f * kLiftTime, false},
                                                 {"Dance", 2.0f, true}});
  ComponentRegistry& registry = ComponentRegistry::Default();
  RegisterAnimComponents(registry);
  RegisterRenderComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterShopComponents(registry);
  RegisterEnemiesComponents(registry);
  // The world keeps the source; this is a plain pointer for pushing events and must not be
  // deleted.
  input = &world.GetSystem<InputSystem>().UseSource<ScriptedInput>();
  world.GetSystem<PhysicsWorld>();
  // The event is static and holds this fixture's address, so the destructor has to remove the same
  // pair.
  AISpawner::OnAiGetKilled.Add(this, &EnemySceneTest::OnAiGetKilled);
}

// Unsubscribes first, so that a kill announced while objects are torn down does not reach the
// fixture. The objects go next, while the static state and the preferences their hooks may use are
// still there. The preferences close before dir, the owner of their file's directory, is
// destroyed.
EnemySceneTest::~EnemySceneTest() {
  AISpawner::OnAiGetKilled.Remove(this, &EnemySceneTest::OnAiGetKilled);
  world.DestroyAllObjects();
  ResetStaticState();
  Prefs::Close();
  AssetPaths::ClearRoots();
  ModelCache::Clear();
}

// The steps follow the references: the player needs the camera, the spawner needs the player and
// the enemy template, and the manager needs all of them. A new part belongs after whatever it
// points to and before the commit.
void EnemySceneTest::Build(std::vector<LevelData> levels, const std::vector<glm::vec3>& spawnAt,
                           const glm::vec3& playerAt) {
  World::Batch batch(world);
  GameObject& templates = world.CreateObject("Templates");
  // Being children of an inactive object keeps the templates themselves out of play; they serve
  // only as sources for the spawner and the manager.
  templates.SetActive(false);
  playerCharacter = BuildCharacter(templates.transform(), "PlayerCharacter");
  enemyCharacter = BuildCharacter(templates.transform(), "EnemyCharacter");
  enemyTemplate = BuildEnemyTemplate(templates.transform());

  GameObject& floor = world.CreateObject("Floor");
  floor.SetTag("ground");
  // The box is one unit thick, so its centre lies half a unit under the surface: 2.0 - 0.5 = 1.5.
  // It spans x from -220 to -20, which includes the default player position at x = -60.
  floor.transform().SetPosition({kCentre.x, kFloorTop - 0.5f, kCentre.z});
  floor.AddComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};

  BuildScreens();
  BuildCamera();
  BuildPlayer(playerAt);

  enemyParent = world.CreateObject("Enemies").transform();
  GameObject& points = world.CreateObject("SpawnPoints");
  GameObject& spawnerObject = world.CreateObject("AISpawner");
  spawner = spawnerObject.AddComponent<AISpawner>();
  spawner->controller = player;
  spawner->levels = std::move(levels);
  spawner->aiPrefab = enemyTemplate;
  spawner->aiParent = enemyParent;
  // Spawn points keep the order of spawnAt, so index i in a test means the same place in the
  // spawner's list.
  for (std::size_t i = 0; i < spawnAt.size(); ++i) {
    GameObject& point = world.CreateObject("Point" + std::to_string(i), &points.transform());
    point.transform().SetPosition(spawnAt[i]);
    spawner->spawnPoints.emplace_back(point.transform());
  }

  GameObject& managerObject = world.CreateObject("GameManager");
  manager = managerObject.AddComponent<GameManager>();
  manager->aiSpawner = spawner;
  manager->controller = player;
  manager->cameraFollow = cameraFollow;
  // The two characters carry different ids, REG_1 for the player's model and REG_2 for the
  // enemy's, so a test can tell which one was used.
  GMCharacter playerItem;
  playerItem.id = UnlockId::REG_1;
  playerItem.obj = playerCharacter;
  GMCharacter enemyItem;
  enemyItem.id = UnlockId::REG_2;
  enemyItem.obj = enemyCharacter;
  manager->unlockCharacter = {playerItem, enemyItem};
  GMCharacter weapon;
  weapon.id = UnlockId::REG_1;
  manager->unlockWeapons = {weapon};
  // By now the references between the parts are filled in, so hooks that start from here on find
  // no half-wired scene.
  batch.Commit();
}

// Makes a model with a hand that holds both weapons, listed in the ShopDisplay by id. The model is
// left under the inactive templates object, and the caller keeps a ref to it.
GameObject& EnemySceneTest::BuildCharacter(Transform& templates, const char* name) {
  GameObject& model = world.CreateObject(name, &templates);
  world.CreateObject("Arm", &model.transform());
  world.CreateObject("Body", &model.transform()).AddComponent<SkinnedMeshRenderer>();
  GameObject& hand = world.CreateObject("Hand", &model.transform());
  hand.AddComponent<BoxCollider>().size = glm::vec3(0.3f);
  auto& display = hand.AddComponent<ShopDisplay>();
  for (const auto& [id, item] :
       {std::pair{UnlockId::REG_1, "Mallet"}, std::pair{UnlockId::REG_2, "Sledge"}}) {
    GMCharacter entry;
    entry.id = id;
    entry.obj = world.CreateObject(item, &hand.transform());
    display.data.push_back(entry);
  }
  auto& animation = model.AddComponent<Animation>();
  animation.model = AssetPath{"character.gltf"};
  auto& clips = model.AddComponent<AnimationManager>();
  clips.display = display;
  clips.anim = animation;
  // These four names must match the clips the constructor writes into character.gltf.
  clips.walk = "Walk";
  clips.smash = "Smash";
  clips.liftHammer = "Lift";
  clips.dance = "Dance";
  return model;
}

AIController& EnemySceneTest::BuildEnemyTemplate(Transform& templates) {
  GameObject& object = world.CreateObject("Enemy", &templates);
  object.SetTag("Ai");
  auto& body = object.AddComponent<RigidBody>();
  // A kinematic body is not pushed by forces or contacts, so an enemy stays where its script or a
  // test puts it.
  body.isKinematic = true;
  body.useGravity = false;
  auto& capsule = object.AddComponent<CapsuleCollider>();
  capsule.radius = kEnemyRadius;
  capsule.height = 1.8f;
  // The strike area: a ball in front of the enemy.
  auto& strike = object.AddComponent<SphereCollider>();
  strike.isTrigger = true;
  strike.radius = 1.0f;
  // With radius 1 and centre z = 1, the ball reaches from the enemy's origin to two units ahead.
  strike.center = {0.0f, 0.0f, 1.0f};
  auto& scaler = object.AddComponent<ObjectScaler>();
  // A straight line from 0 to 1 makes the expected scale easy to work out: halfway through, the
  // curve gives 0.5.
  scaler.curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  auto& death = object.AddComponent<PlayerDeath>();
  auto& enemy = object.AddComponent<AIController>();
  enemy.death = death;
  enemy.body = body;
  enemy.scaler = scaler;
  enemy.collider = capsule;
  enemy.viewRadius = 10.0f;
  return enemy;
}

void EnemySceneTest::BuildScreens() {
  GameObject& canvas = world.CreateObject("Canvas");
  Transform& at = canvas.transform();
  auto& registry = canvas.AddComponent<UiMananger>();
  registry.loading = Screen<Loading>(world, at, "Loading");
  registry.gamePlay = AddTestHud(world, world.CreateObject("GamePlay", &at));
  registry.levelComplete = Screen<LevelWin>(world, at, "LevelWin");
  registry.levelLose = Screen<LevelLose>(world, at, "LevelLose");
  registry.homeScreen = Screen<HomeScreen>(world, at, "HomeScreen");
  registry.rateUs = Screen<RateUS_Share>(world, at, "RateUs");
  registry.shope = Screen<Shope>(world, at, "Shope");
  registry.settings = Screen<Settings>(world, at, "Settings");
}

void EnemySceneTest::BuildCamera() {
  GameObject& object = world.CreateObject("Camera");
  object.SetTag("MainCamera");
  // Works out to (-120, 23, -20), above and behind the middle of the arena.
  object.transform().SetPosition(kCentre + glm::vec3(0.0f, 20.0f, -20.0f));
  camera = object.AddComponent<Camera>();
  auto& shake = object.AddComponent<ShakeTween>();
  // Starts switched off, so no shake disturbs the camera until something enables it.
  shake.SetEnabled(false);
  cameraFollow = object.AddComponent<CameraFollow>();
  cameraFollow->manager = shake;
  cameraFollow->followPosition = kCentre + glm::vec3(0.0f, 15.0f, -15.0f);
  cameraFollow->followRotation = kIdentityRotation;
}

// Must run after BuildCamera: it hands cameraFollow to the controller and then fills in the
// camera's own links back to the player.
void EnemySceneTest::BuildPlayer(const glm::vec3& at) {
  GameObject& object = world.CreateObject("Player");
  object.SetTag("Player");
  object.transform().SetPosition(at);
  object.AddComponent<CharacterController>();
  auto& rigidbody = object.AddComponent<RigidBody>();
  rigidbody.isKinematic = true;
  auto& capsule = object.AddComponent<CapsuleCollider>();
  // The hammer's reach: a ball in front of the player.
  auto& trigger = object.AddComponent<SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 1.5f;
  // Radius 1.5 around z = 1.5 covers the space from the player's origin to three units ahead.
  trigger.center = {0.0f, 0.0f, 1.5f};
  auto& scaler = object.AddComponent<ObjectScaler>();
  scaler.curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  auto& death = object.AddComponent<PlayerDeath>();
  death.baseCircle = world.CreateObject("BaseCircle", &object.transform());
  auto& controller = object.AddComponent<PlayerController>();
  controller.speed = 5.0f;
  controller.death = death;
  controller.scaler = scaler;
  controller.camFollow = cameraFollow;
  controller.camerePos = world.CreateObject("DancePoint").transform();
  controller.rigidbody = rigidbody;
  controller.collider = capsule;
  controller.particle = world.CreateObject("Puff").AddComponent<ParticleSystem>();
  controller.winParticle = {world.CreateObject("Confetti").AddComponent<ParticleSystem>()};
  player = controller;
  // The camera was built before the player existed, so its half of the link is completed here.
  cameraFollow->target = object.transform();
  cameraFollow->playerScaler = scaler;
}

void EnemySceneTest::Populate() {
  Frames(2);
}

// No frame runs between starting the game and holding the enemies still. If the player cannot move
// within a second, RunUntil records a fatal failure but only leaves itself, so the calling test
// goes on.
void EnemySceneTest::StartPlayWithStandingEnemies() {
  manager->StartGamePlay();
  spawner->StartAllAIMovement(false);
  RunUntil([this] { return player->move; }, 1.0f);
}

// An index outside the list, a negative one included, throws std::out_of_range instead of reading
// past the end.
AIController& EnemySceneTest::Enemy(int i) const {
  return *spawner->ais.at(static_cast<std::size_t>(i));
}

void EnemySceneTest::Place(AIController& enemy, const glm::vec3& position,
                           const glm::vec3& forward) {
  enemy.transform().SetPositionAndRotation(position, LookRotation(forward));
}

// A dead player counts as 0, and enemies that are dead or whose ref is empty are skipped. With a
// living player on 4 points, a living enemy on 2 and a dead one on 3, the sum is 6.
int EnemySceneTest::LivingPoints() const {
  int sum = player->alive ? player->points : 0;
  for (const Ref<AIController>& enemy : spawner->ais) {
    if (enemy && enemy->alive) {
      sum += enemy->points;
    }
  }
  return sum;
}

void EnemySceneTest::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    world.Tick(kFrame);
  }
}

void EnemySceneTest::RunFor(float seconds) {
  // The small slack absorbs rounding in the summed frame times: 0.1 s is meant to be five frames
  // of 0.02 s, and a total a hair short of 0.1 would otherwise add a sixth.
  const double end = world.ElapsedTime() + seconds - 1e-4;
  while (world.ElapsedTime() < end) {
    world.Tick(kFrame);
  }
}

void EnemySceneTest::Tap() {
  // Press and release share one point, so the gesture has no drag, and the tick between them puts
  // them in separate frames.
  input->Push(InputEvent::PointerDown({540.0f, 600.0f}));
  world.Tick(kFrame);
  input->Push(InputEvent::PointerUp({540.0f, 600.0f}));
  world.Tick(kFrame);
}

}  // namespace bonk::test
