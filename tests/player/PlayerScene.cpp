/*
 * Builds a small playable arena in code and drives it frame by frame with scripted input. The
 * constructor sets up what is shared by the whole process, such as preferences, asset roots and
 * caches, and writes the character model; the destructor takes it down again. Build then creates
 * the objects in one batch, and StartPlay must follow it before the player can act. Time moves
 * only through world.Tick: the finger and joystick helpers merely queue events for the next frame,
 * while PressKey and Tap run frames themselves.
 */
#include "PlayerScene.h"

#include <memory>

#include "common/TestHud.h"
#include "flow/PlayerData.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Random.h"
#include "platform/device/HeadlessDevice.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/ModelCache.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderServiceComponents.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Instantiate.h"
#include "player/ClipModel.h"
#include "player/PlayerComponents.h"
#include "screens/HomeScreen.h"
#include "screens/Loading.h"
#include "screens/RateUS_Share.h"
#include "screens/Settings.h"
#include "shop/ShopComponents.h"
#include "shop/ShopDisplay.h"
#include "shop/Shope.h"

namespace bonk::test {
namespace {

// Called before and after each test, because static members outlive the world and would carry one
// test's objects and counts into the next.
void ResetStaticState() {
  PlayerData::ResetStaticState();
  GameManager::ResetStaticState();
  UiMananger::ResetStaticState();
  AISpawner::ResetStaticState();
  SoundManager::ResetStaticState();
}

// Puts a component of the given type on a new child of the canvas. The reference it returns can be
// assigned straight to a link of the screen registry.
template <class T>
T& Screen(World& world, Transform& canvas, const std::string& name) {
  return world.CreateObject(name, &canvas).AddComponent<T>();
}

}  // namespace

PlayerSceneTest::PlayerSceneTest() {
  Prefs::Open(dir.Path() / "prefs.sqlite");
  ResetStaticState();
  // A later load of the run: the home screen, not the loading bar.
  UiMananger::first = false;
  Device::SetCurrent(std::make_unique<HeadlessDevice>());
  // A fixed seed gives each test the same random sequence, so a failure can be repeated.
  Random::InitState(11);
  world.SetRethrowHookErrors(true);
  ModelCache::Clear();
  AssetPaths::ClearRoots();
  // Lets the template name its model simply as character.gltf. The cache was emptied before, so a
  // model from another test's directory can't be reused under that name.
  AssetPaths::AddRoot(dir.Path());
  // Smash is written twice as long as kSmashTime, and the tests see the hammer land after
  // kSmashTime, which is half the clip. Change the two together.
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
  input = &world.GetSystem<InputSystem>().UseSource<ScriptedInput>();
  world.GetSystem<PhysicsWorld>();
  // The event is static and lives longer than this fixture, so the destructor has to remove
  // exactly this pair of object and method.
  AISpawner::OnAiGetKilled.Add(this, &PlayerSceneTest::OnAiGetKilled);
}

// The objects are destroyed while the preferences are still open and before the static state is
// reset. Left to the world's own destructor, they would go only after both.
PlayerSceneTest::~PlayerSceneTest() {
  AISpawner::OnAiGetKilled.Remove(this, &PlayerSceneTest::OnAiGetKilled);
  world.DestroyAllObjects();
  ResetStaticState();
  Prefs::Close();
  AssetPaths::ClearRoots();
  ModelCache::Clear();
}

// The order follows the links: the template before the enemies that copy it, the camera before the
// player that refers to it, the player before the spawner and manager. One batch spans it all, and
// it is committed when every link is set.
void PlayerSceneTest::Build(int levelEnemies, const std::vector<glm::vec3>& enemyPositions) {
  World::Batch batch(world);
  GameObject& templates = world.CreateObject("Templates");
  // Keeps the template itself out of play. Only this parent is switched off, so a copy placed
  // under an active object needs no switching on.
  templates.SetActive(false);
  characterTemplate = BuildCharacterTemplate(templates.transform());

  GameObject& floor = world.CreateObject("Floor");
  // The box is 1 high and centred at -0.5, which puts its upper face at height 0.
  floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
  floor.SetTag("ground");
  floor.AddComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};

  joystick = world.CreateObject("Joystick").AddComponent<Joystick>();
  BuildScreens();
  BuildSounds();
  BuildCamera();
  BuildPlayer();

  GameObject& spawnerObject = world.CreateObject("AISpawner");
  spawner = spawnerObject.AddComponent<AISpawner>();
  // The enemies are placed by hand below, so the spawner must not add its own. It still keeps the
  // count that kills are taken from.
  spawner->SetEnabled(false);
  spawner->controller = player;
  // The number of enemies the level counts, which may be larger than the number of positions. A
  // test can thus keep a level unfinished without placing them all.
  spawner->aiCount = levelEnemies;
  spawner->totalAI = levelEnemies;
  for (std::size_t i = 0; i < enemyPositions.size(); ++i) {
    enemies.emplace_back(BuildEnemy(static_cast<int>(i), enemyPositions[i]));
    // Standing enemies: the level start must not send them walking.
  }

  GameObject& managerObject = world.CreateObject("GameManager");
  manager = managerObject.AddComponent<GameManager>();
  manager->aiSpawner = spawner;
  manager->controller = player;
  manager->cameraFollow = cameraFollow;
  GMCharacter character;
  character.id = UnlockId::REG_1;
  character.obj = characterTemplate;
  manager->unlockCharacter = {character};
  GMCharacter weapon;
  // Only the id is given, since the hammer objects hang on the character's hand and are listed
  // there under the same ids.
  weapon.id = UnlockId::REG_1;
  manager->unlockWeapons = {weapon};
  batch.Commit();
}

// Builds the character that the manager puts on the player and that each enemy copies: a body to
// render, a hand with two hammers, and the animation parts linked to each other.
GameObject& PlayerSceneTest::BuildCharacterTemplate(Transform& templates) {
  GameObject& model = world.CreateObject("Character", &templates);
  // Bears the name of the node that the clips move in the model file.
  world.CreateObject("Arm", &model.transform());
  world.CreateObject("Body", &model.transform()).AddComponent<SkinnedMeshRenderer>();
  GameObject& hand = world.CreateObject("Hand", &model.transform());
  hand.AddComponent<BoxCollider>().size = glm::vec3(0.3f);
  auto& display = hand.AddComponent<ShopDisplay>();
  for (const auto& [id, name] :
       {std::pair{UnlockId::REG_1, "Mallet"}, std::pair{UnlockId::REG_2, "Sledge"}}) {
    GMCharacter entry;
    entry.id = id;
    entry.obj = world.CreateObject(name, &hand.transform());
    display.data.push_back(entry);
  }
  auto& animation = model.AddComponent<Animation>();
  animation.model = AssetPath{"character.gltf"};
  auto& clips = model.AddComponent<AnimationManager>();
  clips.display = display;
  clips.anim = animation;
  // These four names repeat those of the clips written in the constructor. A change on one side
  // needs the same change on the other.
  clips.walk = "Walk";
  clips.smash = "Smash";
  clips.liftHammer = "Lift";
  clips.dance = "Dance";
  return model;
}

// Gives the registry one screen for each of its links. The win and lose screens are also kept as
// members, because tests watch when they appear.
void PlayerSceneTest::BuildScreens() {
  GameObject& canvas = world.CreateObject("Canvas");
  Transform& at = canvas.transform();
  auto& registry = canvas.AddComponent<UiMananger>();
  registry.loading = Screen<Loading>(world, at, "Loading");
  registry.gamePlay = AddTestHud(world, world.CreateObject("GamePlay", &at));
  winScreen = Screen<LevelWin>(world, at, "LevelWin");
  registry.levelComplete = winScreen;
  loseScreen = Screen<LevelLose>(world, at, "LevelLose");
  registry.levelLose = loseScreen;
  registry.homeScreen = Screen<HomeScreen>(world, at, "HomeScreen");
  registry.rateUs = Screen<RateUS_Share>(world, at, "RateUs");
  registry.shope = Screen<Shope>(world, at, "Shope");
  registry.settings = Screen<Settings>(world, at, "Settings");
  screens = registry;
}

void PlayerSceneTest::BuildSounds() {
  GameObject& object = world.CreateObject("SoundManager");
  auto& manager = object.AddComponent<SoundManager>();
  // Goes over the addresses of the links, so that each gets an audio source of its own and the
  // plays of one sound can be counted apart from the others.
  for (Ref<AudioSource>* source :
       {&manager.hitSound, &manager.winDanceSound, &manager.btnClick, &manager.winSound,
        &manager.loseSound, &manager.priseCoinsCollect, &manager.coinCollect}) {
    *source = world.CreateObject("Sound", &object.transform()).AddComponent<AudioSource>();
  }
  sounds = manager;
}

void PlayerSceneTest::BuildCamera() {
  GameObject& object = world.CreateObject("Camera");
  object.SetTag("MainCamera");
  object.transform().SetPosition({0.0f, 20.0f, -20.0f});
  camera = object.AddComponent<Camera>();
  shake = object.AddComponent<ShakeTween>();
  // Starts switched off, so that finding it enabled means a hammer has just landed.
  shake->SetEnabled(false);
  cameraFollow = object.AddComponent<CameraFollow>();
  cameraFollow->manager = shake;
  cameraFollow->followPosition = {0.0f, 15.0f, -15.0f};
  // The identity rotation: glm takes w first.
  cameraFollow->followRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);

  dancePoint = world.CreateObject("DancePoint").transform();
  dancePoint->SetPosition({0.0f, 4.0f, 8.0f});
  puff = world.CreateObject("Puff").AddComponent<ParticleSystem>();
  for (int i = 0; i < 2; ++i) {
    confetti.emplace_back(world.CreateObject("Confetti").AddComponent<ParticleSystem>());
  }
}

// Leaves the animation link and the death component's hammer empty. The game manager fills both
// when it dresses the player with the character and weapon from its lists.
void PlayerSceneTest::BuildPlayer() {
  GameObject& object = world.CreateObject("Player");
  object.SetTag("Player");
  object.transform().SetPosition({0.0f, kStandingHeight, 0.0f});
  body = object.AddComponent<CharacterController>();
  rigidbody = object.AddComponent<RigidBody>();
  // The character controller moves the player, so the physics must not push the body as well.
  rigidbody->isKinematic = true;
  capsule = object.AddComponent<CapsuleCollider>();
  // The hammer's reach: a ball in front of the player.
  trigger = object.AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = 1.5f;
  // Together with the radius this covers 0 to 3 ahead of the player and up to 1.5 to each side.
  // The positions used by the tests rely on these numbers.
  trigger->center = {0.0f, 0.0f, 1.5f};
  scaler = object.AddComponent<ObjectScaler>();
  scaler->curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  death = object.AddComponent<PlayerDeath>();
  baseCircle = world.CreateObject("BaseCircle", &object.transform());
  death->baseCircle = baseCircle;
  auto& controller = object.AddComponent<PlayerController>();
  controller.speed = kPlayerSpeed;
  controller.death = death;
  controller.scaler = scaler;
  controller.camFollow = cameraFollow;
  controller.camerePos = dancePoint;
  controller.rigidbody = rigidbody;
  controller.collider = capsule;
  controller.particle = puff;
  controller.winParticle = confetti;
  player = controller;
  // The camera was built before the player existed, so its links to the player can only be set
  // here.
  cameraFollow->target = object.transform();
  cameraFollow->playerScaler = scaler;
}

// Does by hand what the manager does for the player: it copies the template, puts it under the
// enemy and links the animation and hammer. The death component gets no base circle, which it
// tolerates.
AIController& PlayerSceneTest::BuildEnemy(int index, const glm::vec3& position) {
  GameObject& object = world.CreateObject("ai_" + std::to_string(index));
  object.SetTag("Ai");
  object.transform().SetPosition(position);
  auto& enemyBody = object.AddComponent<RigidBody>();
  enemyBody.isKinematic = true;
  auto& enemyCapsule = object.AddComponent<CapsuleCollider>();
  // Its own strike area, which stays on after death.
  auto& strike = object.AddComponent<SphereCollider>();
  strike.isTrigger = true;
  strike.radius = 1.0f;
  strike.center = {0.0f, 0.0f, 1.0f};
  auto& enemyScaler = object.AddComponent<ObjectScaler>();
  enemyScaler.curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  auto& enemyDeath = object.AddComponent<PlayerDeath>();
  auto& enemy = object.AddComponent<AIController>();
  GameObject& model = Instantiate(*characterTemplate, &object.transform());
  // Puts the copy exactly on the enemy, whatever position it had under the templates.
  model.transform().SetLocalPosition(glm::vec3(0.0f));
  auto* clips = model.GetComponent<AnimationManager>();
  enemy.anim = clips;
  enemy.papa = spawner;
  enemy.rendered = model.GetComponentInChildren<SkinnedMeshRenderer>(true);
  enemy.death = enemyDeath;
  enemy.body = enemyBody;
  enemy.scaler = enemyScaler;
  enemy.collider = enemyCapsule;
  enemyDeath.hammer = clips->display->gameObject();
  return enemy;
}

// Needs Build first. Two frames let the new objects settle before the start is requested. The call
// returns once the start delay is over and the player may move, so tests begin with a player under
// control.
void PlayerSceneTest::StartPlay() {
  Frames(2);
  manager->StartGamePlay();
  RunUntil([this] { return player->move; }, 1.0f);
}

void PlayerSceneTest::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    world.Tick(kFrame);
  }
}

void PlayerSceneTest::RunFor(float seconds) {
  // The small slack absorbs rounding in the summed time. With frames of 0.02 s, a wait of 0.1 s
  // takes five of them and not a sixth when the sum falls just short. A negative wait runs none.
  const double end = world.ElapsedTime() + seconds - 1e-4;
  while (world.ElapsedTime() < end) {
    world.Tick(kFrame);
  }
}

// Nothing happens until the next tick takes the event in. The release uses the same position, so
// the two together are no drag.
void PlayerSceneTest::FingerDown() {
  input->Push(InputEvent::PointerDown({540.0f, 600.0f}));
}

void PlayerSceneTest::FingerUp() {
  input->Push(InputEvent::PointerUp({540.0f, 600.0f}));
}

// The axes hold until they are set again, so one call is enough for a walk of many frames.
void PlayerSceneTest::SetJoystick(glm::vec2 axes) {
  input->Push(InputEvent::SetAxes(axes));
}

// One frame runs with the key down, and its effects are visible on return. The release is still
// queued and comes with the next tick.
void PlayerSceneTest::PressKey(Key key) {
  input->Push(InputEvent::KeyDown(key));
  world.Tick(kFrame);
  input->Push(InputEvent::KeyUp(key));
}

// Press and release fall in separate frames, so the game sees the finger down before it lifts. The
// second tick means that the swing has already begun when this returns.
void PlayerSceneTest::Tap() {
  FingerDown();
  world.Tick(kFrame);
  FingerUp();
  world.Tick(kFrame);
}

}  // namespace bonk::test
