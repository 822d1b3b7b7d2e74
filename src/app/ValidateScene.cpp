/*
 * Loads a scene file into a world of its own and lists what the game's rules do not allow in it.
 * SceneLimits goes over each object and adds an entry per broken rule, errors logged while loading
 * and validating join the same list, and ValidateSceneFile prints it and returns 1 if it holds
 * anything. FindSceneViolations can also be used alone on a world that is already loaded. Saved
 * game, log and world are set up in a fixed order before the load.
 */
#include "app/ValidateScene.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/AllComponents.h"
#include "app/AppSetup.h"
#include "enemies/AIController.h"
#include "enemies/AISpawner.h"
#include "enemies/EnvObject.h"
#include "enemies/ObjectSpawner.h"
#include "enemies/RewardCoins.h"
#include "flow/GameManager.h"
#include "flow/StringManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsLog.h"
#include "platform/render/AssetPaths.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiActions.h"
#include "screens/Loading.h"

namespace bonk {
namespace {

constexpr int kBroken = 1;

// A template's objects live in the world as /__templates/<name>/<root>/...; files name them
// as references do: "template:<name>/...".
std::string PathOf(const GameObject& object) {
  constexpr std::string_view kTemplates = "/__templates/";
  const std::string path = object.Path();
  if (!path.starts_with(kTemplates)) {
    return path;
  }
  // For /__templates/Enemy/Body/Arm, inside is `Enemy/Body/Arm`, nameEnd is 5 and rootEnd is 10,
  // so the root's own name drops out and the result is `template:Enemy/Arm`. The root itself gives
  // `template:Enemy`.
  const std::string inside = path.substr(kTemplates.size());
  const std::size_t nameEnd = inside.find('/');
  if (nameEnd == std::string::npos) {
    return "template:" + inside;
  }
  const std::size_t rootEnd = inside.find('/', nameEnd + 1);
  const std::string rest = rootEnd == std::string::npos ? "" : inside.substr(rootEnd);
  return "template:" + inside.substr(0, nameEnd) + rest;
}

std::string Indexed(std::string_view field, std::size_t index) {
  return fmt::format("{}[{}]", field, index);
}

// Appends to the caller's list, which must outlive this object. A broken rule does not end the
// checks, so one pass can report several problems for the same object.
class SceneLimits {
 public:
  explicit SceneLimits(std::vector<SceneViolation>& found) : found_(found) {}

  // An object can carry several of these components, so the tests are separate and not a chain.
  // The tag check at the end also runs for objects with none of them.
  void Check(const GameObject& object) {
    if (const auto* spawner = object.GetComponent<AISpawner>()) {
      CheckEnemySpawner(object, *spawner);
    }
    if (const auto* spawner = object.GetComponent<ObjectSpawner>()) {
      CheckSceneryPlaces(object, *spawner);
    }
    if (const auto* breakable = object.GetComponent<EnvObject>()) {
      CheckBreakable(object, *breakable);
    }
    if (const auto* manager = object.GetComponent<GameManager>()) {
      CheckCatalogue(object, manager->unlockCharacter, "unlockCharacter", true);
      CheckCatalogue(object, manager->unlockWeapons, "unlockWeapons", false);
    }
    if (const auto* loading = object.GetComponent<Loading>()) {
      CheckLoadingBar(object, *loading);
    }
    if (const auto* button = object.GetComponent<Button>()) {
      CheckBindings(object, "Button", "onClick", button->onClick.bindings);
    }
    if (const auto* slider = object.GetComponent<Slider>()) {
      CheckBindings(object, "Slider", "onValueChanged", slider->onValueChanged.bindings);
    }
    CheckTag(object);
  }

 private:
  // Builds places such as `/Spawner#AISpawner.levels[0].totalAI`: object path, component, then
  // field.
  void Add(const GameObject& object, std::string_view component, std::string_view field,
           std::string problem) {
    found_.push_back(
        {fmt::format("{}#{}.{}", PathOf(object), component, field), std::move(problem)});
  }

  void CheckEnemySpawner(const GameObject& object, const AISpawner& spawner) {
    constexpr std::string_view kType = "AISpawner";
    const std::size_t points = spawner.spawnPoints.size();
    if (spawner.levels.empty()) {
      Add(object, kType, "levels", "no level records; the spawner has no level to populate");
    }
    if (!spawner.aiPrefab) {
      Add(object, kType, "aiPrefab", "empty; the spawner has no enemy template");
    }
    for (std::size_t i = 0; i < spawner.levels.size(); ++i) {
      const LevelData& level = spawner.levels[i];
      const std::string record = Indexed("levels", i);
      // Counts below one are caught first, so the cast to an unsigned type in the next branch sees
      // only positive numbers. With 10 spawn points, 12 enemies are reported and 10 are not.
      if (level.totalAI < 1) {
        Add(object, kType, record + ".totalAI",
            fmt::format("{}; a level without enemies can never be won", level.totalAI));
      } else if (static_cast<std::size_t>(level.totalAI) > points) {
        Add(object, kType, record + ".totalAI",
            fmt::format("{} enemies but only {} spawn points", level.totalAI, points));
      }
      // Tested apart from totalAI, so a record can be reported for both. For 8 enemies the allowed
      // range is 0 to 8.
      if (level.totalDifficult < 0 || level.totalDifficult > level.totalAI) {
        Add(object, kType, record + ".totalDifficult",
            fmt::format("{} difficult enemies but the level has {} enemies", level.totalDifficult,
                        level.totalAI));
      }
    }
    for (std::size_t i = 0; i < points; ++i) {
      CheckSpawnPoint(object, spawner.spawnPoints[i], Indexed("spawnPoints", i));
    }
  }

  // Enemies roam towards targets on a disc at a fixed height; one that starts off it never
  // reaches a target.
  void CheckSpawnPoint(const GameObject& object, const Ref<Transform>& point,
                       const std::string& field) {
    // The position is read through the reference below, so an empty one has to stop here.
    if (!point) {
      Add(object, "AISpawner", field, "empty");
      return;
    }
    const glm::vec3 at = point->Position();
    // Distance on the ground, with height left out; the centre lies at kArenaCentreX on x and at
    // zero on z. A point exactly on the roam radius passes.
    const float across = std::hypot(at.x - AIController::kArenaCentreX, at.z);
    if (across > AIController::kRoamRadius) {
      Add(object, "AISpawner", field,
          fmt::format("{} at ({}, {}, {}) is {:.1f} from the arena centre, outside the roam "
                      "radius {}",
                      PathOf(point->gameObject()), at.x, at.y, at.z, across,
                      AIController::kRoamRadius));
    }
    // Height is judged on its own, so one point can be reported twice. A gap equal to the arrival
    // distance already counts as too far.
    if (std::abs(at.y - AIController::kRoamHeight) >= AIController::kArrivalDistance) {
      Add(object, "AISpawner", field,
          fmt::format("{} at height {}, too far from the roam height {}",
                      PathOf(point->gameObject()), at.y, AIController::kRoamHeight));
    }
  }

  void CheckSceneryPlaces(const GameObject& object, const ObjectSpawner& spawner) {
    constexpr std::string_view kType = "ObjectSpawner";
    const int wanted = spawner.numbersOfObjects;
    // A negative count cast to size_t would become huge, so it is raised to zero first and needs
    // no places.
    if (static_cast<std::size_t>(std::max(wanted, 0)) > spawner.spawnPoints.size()) {
      Add(object, kType, "numbersOfObjects",
          fmt::format("{} objects but only {} spawn points", wanted, spawner.spawnPoints.size()));
    }
    // Points and templates are compared apart: 5 objects with 4 points and 3 templates give two
    // problems.
    if (static_cast<std::size_t>(std::max(wanted, 0)) > spawner.objPrefabs.size()) {
      Add(object, kType, "numbersOfObjects",
          fmt::format("{} objects but only {} templates", wanted, spawner.objPrefabs.size()));
    }
    for (std::size_t i = 0; i < spawner.objPrefabs.size(); ++i) {
      if (!spawner.objPrefabs[i]) {
        Add(object, kType, Indexed("objPrefabs", i), "empty");
      }
    }
    for (std::size_t i = 0; i < spawner.spawnPoints.size(); ++i) {
      if (!spawner.spawnPoints[i]) {
        Add(object, kType, Indexed("spawnPoints", i), "empty");
      }
    }
  }

  void CheckBreakable(const GameObject& object, const EnvObject& breakable) {
    constexpr std::string_view kType = "EnvObject";
    const GameObject* coin = breakable.coinObject.Get();
    if (!coin) {
      Add(object, kType, "coinObject", "empty; every breakable object needs its coin");
    } else {
      // A coin outside the object would be one coin shared by every copy of it.
      if (!coin->transform().IsChildOf(object.transform())) {
        Add(object, kType, "coinObject",
            fmt::format("{} is not inside the breakable object", PathOf(*coin)));
      }
      if (coin->ActiveSelf()) {
        Add(object, kType, "coinObject",
            fmt::format("{} is shown; the coin stays hidden until the object breaks",
                        PathOf(*coin)));
      }
      if (!coin->GetComponent<RewardCoins>()) {
        Add(object, kType, "coinObject", fmt::format("{} has no RewardCoins", PathOf(*coin)));
      }
    }
    if (breakable.bodies.empty()) {
      Add(object, kType, "bodies", "no pieces; nothing flies apart when it breaks");
    }
    for (std::size_t i = 0; i < breakable.bodies.size(); ++i) {
      if (!breakable.bodies[i]) {
        Add(object, kType, Indexed("bodies", i), "empty");
      }
    }
  }

  void CheckCatalogue(const GameObject& object, const std::vector<GMCharacter>& items,
                      std::string_view field, bool characters) {
    constexpr std::string_view kType = "GameManager";
    // Enemies wear a character other than the player's, so there must be another to draw.
    if (characters && items.size() < 2) {
      Add(object, kType, field,
          fmt::format("holds {} character{}; at least two are needed so that enemies can wear "
                      "one other than the player's",
                      items.size(), items.size() == 1 ? "" : "s"));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (characters && !items[i].obj) {
        Add(object, kType, Indexed(field, i) + ".obj", "empty; the character has no model");
      }
      // Compares with the entries before it and stops at the first match. If items 0, 2 and 5
      // share an id, 2 and 5 are each reported, both against 0.
      for (std::size_t earlier = 0; earlier < i; ++earlier) {
        if (items[earlier].id == items[i].id) {
          Add(object, kType, Indexed(field, i) + ".id",
              fmt::format("{} is already used by {}", ToString(items[i].id),
                          Indexed(field, earlier)));
          break;
        }
      }
    }
  }

  void CheckLoadingBar(const GameObject& object, const Loading& loading) {
    if (loading.curves.empty()) {
      Add(object, "Loading", "curves", "no curve; the loading bar has no shape to follow");
    }
    // Written as a negated comparison so that NaN, which is not above zero, is reported as well.
    if (!(loading.timeToComplete > 0.0f)) {
      Add(object, "Loading", "timeToComplete",
          fmt::format("{}; the loading bar needs a positive duration", loading.timeToComplete));
    }
  }

  // A control bound to an operation the game does not know, or to nothing, would do nothing
  // when tapped.
  void CheckBindings(const GameObject& object, std::string_view type, std::string_view field,
                     const std::vector<UiBinding>& bindings) {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
      // An empty text means the binding has no problem; otherwise the text goes into the report as
      // it is.
      std::string problem = UiActions::Default().Problem(bindings[i]);
      if (!problem.empty()) {
        Add(object, type, Indexed(field, i), std::move(problem));
      }
    }
  }

  // Hammers and pick-ups find their targets by tag and then take the component for granted.
  void CheckTag(const GameObject& object) {
    // Works one way only: a tag without its component is reported, a component without the tag is
    // not. The place is the bare object path, since the problem belongs to no single field.
    const auto require = [&](std::string_view tag, bool present, std::string_view component) {
      if (object.CompareTag(tag) && !present) {
        found_.push_back(
            {PathOf(object), fmt::format("tagged \"{}\" but has no {}", tag, component)});
      }
    };
    require(StringManager::TAG_AI, object.GetComponent<AIController>() != nullptr, "AIController");
    require(StringManager::TAG_ENV_OBJ, object.GetComponent<EnvObject>() != nullptr, "EnvObject");
    require(StringManager::TAG_OBSTACLES, object.GetComponent<RewardCoins>() != nullptr,
            "RewardCoins");
  }

  std::vector<SceneViolation>& found_;
};

// A saved game of its own, removed afterwards: loading a scene runs the game's creation
// hooks, which read and write the store.
class ThrowawayDataFolder {
 public:
  ThrowawayDataFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bonk-arena-validate-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
    }
    path_ = pattern;
  }
  ~ThrowawayDataFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ThrowawayDataFolder(const ThrowawayDataFolder&) = delete;
  ThrowawayDataFolder& operator=(const ThrowawayDataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects the errors the engine and the game log (a failed hook, a model that does not load)
// while the console stays quiet.
class ErrorLog {
 public:
  ErrorLog() {
    Log::SetConsoleEnabled(false);
    // The listener keeps this object's address, so the object cannot be copied and the destructor
    // removes the listener before lines_ goes away.
    id_ = Log::AddListener([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) {
        lines_.emplace_back(message);
      }
    });
  }
  ~ErrorLog() {
    Log::RemoveListener(id_);
    Log::SetConsoleEnabled(true);
  }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  // The lines logged since the last call.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  int id_ = 0;
  std::vector<std::string> lines_;
};

// The place of these entries holds the stage, such as `loading`, instead of an object path.
void AddLogged(std::vector<SceneViolation>& found, std::string_view when,
               std::vector<std::string> lines) {
  for (std::string& line : lines) {
    found.push_back({std::string(when), std::move(line)});
  }
}

}  // namespace

// Only reads the world, and lists problems in the order of its objects.
std::vector<SceneViolation> FindSceneViolations(const World& world) {
  std::vector<SceneViolation> found;
  SceneLimits limits(found);
  for (const GameObject* object : world.Objects()) {
    limits.Check(*object);
  }
  return found;
}

// Returns 0 for a scene with no problems and 1 otherwise. When loading throws a SceneError, that
// error is printed alone and the limits are not checked.
int ValidateSceneFile(const std::filesystem::path& file, std::ostream& out) {
  // Declared first so that it goes last, after the log and the world are gone.
  const ThrowawayDataFolder data;
  ErrorLog errors;
  RoutePrefsLog();
  Prefs::Open(data.Path() / kPreferenceFileName);
  // A fixed seed gives hooks that draw random numbers the same sequence in each run.
  Random::InitState(1);
  AddAssetRoots();
  ComponentRegistry& registry = ComponentRegistry::Default();
  RegisterAllComponents(registry);

  std::vector<SceneViolation> found;
  std::size_t objects = 0;
  double loadSeconds = 0.0;
  {
    // The inner block destroys the world before the Prefs::Close that follows it, so hooks that
    // run as the world goes still find the store open.
    World world;
    const auto start = std::chrono::steady_clock::now();
    try {
      LoadSceneFile(world, file, registry);
    } catch (const SceneError& error) {
      out << error.what() << "\n";
      Prefs::Close();
      return kBroken;
    }
    loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    objects = world.Objects().size();
    // Take empties the log, so errors logged from here on are listed under the validation hooks.
    AddLogged(found, "loading", errors.Take());
    // The limits first: the editor's validation hooks lower some values to fit, which the
    // game itself never does.
    const std::vector<SceneViolation> limits = FindSceneViolations(world);
    found.insert(found.end(), limits.begin(), limits.end());
    world.Validate();
    AddLogged(found, "validation hooks", errors.Take());
  }
  Prefs::Close();

  for (const SceneViolation& violation : found) {
    out << fmt::format("{}: {}: {}\n", file.string(), violation.where, violation.problem);
  }
  // A single logged error is enough to fail the scene, even when no limit is broken.
  if (!found.empty()) {
    out << fmt::format("{}: {} problem{}\n", file.string(), found.size(),
                       found.size() == 1 ? "" : "s");
    return kBroken;
  }
  out << fmt::format("{}: ok, {} objects, loaded in {:.0f} ms\n", file.string(), objects,
                     loadSeconds * 1000.0);
  return 0;
}

}  // namespace bonk
