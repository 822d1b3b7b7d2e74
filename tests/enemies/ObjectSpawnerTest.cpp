// Placing the level's scenery: each kind once, at distinct spawn points, scaled, under the
// container; repeatable for a seed; clear errors for scene data it cannot place; the editor's
// validation and drawing; and a scene file that sets it all up.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EnvObjectScenery.h"
#include "enemies/ObjectSpawner.h"
#include "platform/core/Gizmos.h"
#include "platform/math/Rotation.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

// One placed object: its kind (the template's name) and the spawn point it stands on.
struct Placed {
  std::string kind;
  // Stays -1 when a copy stands on none of the spawn points, so a misplaced object shows up as a
  // failed check and is not silently dropped.
  int point = -1;
  // Lets whole lists of placed objects be compared with ==, so two runs match only if kinds,
  // points and child order all agree.
  friend bool operator==(const Placed&, const Placed&) = default;
};

// Tests call Build, may then change the spawner, and run a frame, which is when the placing
// happens. Build appends to `prefabs` and `spawnPoints`, so a test that builds a second time must
// first destroy the old objects and clear both lists; otherwise the new spawner would also be
// given entries from the destroyed scene.
class ObjectSpawnerTest : public SceneryTest {
 protected:
  // `kinds` templates under a hidden holder, `points` spawn points on a line, a container.
  void Build(int kinds, int points, int numbers) {
    GameObject& templates = world.CreateObject("Templates");
    // The templates are inactive through this parent, so a placed copy can be active in the
    // hierarchy only because it hangs under the container instead.
    templates.SetActive(false);
    for (int i = 0; i < kinds; ++i) {
      EnvObject& crate =
          MakeBreakable("Kind" + std::to_string(i), {0.0f, 0.0f, 0.0f}, 2, &templates.transform());
      // Each kind gets its own turn (Kind0 0 degrees, Kind1 30, Kind2 60), so a copy that lost its
      // template's rotation or took another kind's is noticed.
      crate.transform().SetRotation(Euler(0.0f, 30.0f * static_cast<float>(i), 0.0f));
      // Entry i is always "Kind" + i; the rotation check finds a copy's template by that index.
      prefabs.emplace_back(crate);
    }
    // The batch stays open until the spawner has its lists, container and number, and is committed
    // last.
    World::Batch batch(world);
    container = world.CreateObject("Scenery").transform();
    // The container is deliberately away from the origin. A spawn point's position applied
    // relative to the container would land at z = 60 instead of 10, and PlacedObjects would match
    // no point.
    container->SetPosition({0.0f, 0.0f, 50.0f});
    GameObject& pointsRoot = world.CreateObject("Points");
    for (int i = 0; i < points; ++i) {
      GameObject& point = world.CreateObject("P" + std::to_string(i), &pointsRoot.transform());
      // Points stand 4 apart (x = 0, 4, 8, ...), far more than the matching tolerance, so a copy
      // can match one point at most.
      point.transform().SetPosition({4.0f * static_cast<float>(i), 0.5f, 10.0f});
      spawnPoints.emplace_back(point.transform());
    }
    GameObject& object = world.CreateObject("ObjectSpawner");
    spawner = object.AddComponent<ObjectSpawner>();
    spawner->spawnPoints = spawnPoints;
    spawner->objPrefabs = prefabs;
    spawner->objContainer = container;
    spawner->numbersOfObjects = numbers;
    batch.Commit();
  }

  // Reports what stands under the container, in child order. The kind is read from the copy's
  // name, so this relies on copies keeping their template's name; the point is found by comparing
  // world positions.
  std::vector<Placed> PlacedObjects() const {
    std::vector<Placed> placed;
    for (Transform* child : container->Children()) {
      Placed entry{child->gameObject().Name(), -1};
      for (std::size_t i = 0; i < spawnPoints.size(); ++i) {
        if (glm::distance(child->Position(), spawnPoints[i]->Position()) < 1e-4f) {
          entry.point = static_cast<int>(i);
        }
      }
      placed.push_back(entry);
    }
    return placed;
  }

  std::vector<Ref<EnvObject>> prefabs;
  std::vector<Ref<Transform>> spawnPoints;
  Ref<Transform> container;
  Ref<ObjectSpawner> spawner;
};

TEST_F(ObjectSpawnerTest, EveryKindIsPlacedOnceAtDistinctSpawnPoints) {
  for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    // Each seed starts from an empty world and empty lists, because Build only ever adds.
    world.DestroyAllObjects();
    prefabs.clear();
    spawnPoints.clear();
    // Seeded before the scene is built and the first frame runs, so the draws made while placing
    // follow from this seed.
    Random::InitState(seed);
    // As many objects as kinds: with 4 of 4 asked for, a repeated kind would mean a missing one.
    // The 10 points leave room for a real choice.
    Build(4, 10, 4);
    Frames(1);
    const std::vector<Placed> placed = PlacedObjects();
    ASSERT_EQ(placed.size(), 4u);
    std::set<std::string> kinds;
    std::set<int> points;
    for (const Placed& entry : placed) {
      kinds.insert(entry.kind);
      EXPECT_GE(entry.point, 0) << entry.kind << " stands on no spawn point";
      points.insert(entry.point);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Kind0", "Kind1", "Kind2", "Kind3"}));
    // The set drops repeats, so a size of 4 for 4 objects means that no two share a point.
    EXPECT_EQ(points.size(), 4u);
  }
}

TEST_F(ObjectSpawnerTest, PlacedObjectsAreScaledUnderTheContainerWithTheTemplatesTurn) {
  Build(3, 5, 3);
  // Build has run no frame yet, so the factor is in place before the objects are.
  spawner->scaleFactor = 55.0f;
  Frames(1);
  ASSERT_EQ(container->ChildCount(), 3);
  for (Transform* placed : container->Children()) {
    EXPECT_EQ(placed->LocalScale(), glm::vec3(55.0f));
    EXPECT_TRUE(placed->gameObject().ActiveInHierarchy());
    // The last character of the name gives the index: "Kind2" ends in '2', and '2' - '0' is 2.
    // This holds for up to ten kinds.
    const int kind = placed->gameObject().Name().back() - '0';
    EXPECT_LT(
        Angle(placed->Rotation(), prefabs[static_cast<std::size_t>(kind)]->transform().Rotation()),
        1e-3f);
  }
  // Placing happens once, at the first frame only.
  Frames(5);
  EXPECT_EQ(container->ChildCount(), 3);
}

TEST_F(ObjectSpawnerTest, TheSameSeedPlacesTheSameScenery) {
  std::vector<std::vector<Placed>> runs;
  for (int run = 0; run < 2; ++run) {
    world.DestroyAllObjects();
    prefabs.clear();
    spawnPoints.clear();
    Random::InitState(42);
    // Fewer objects than kinds (4 of 5) and than points (12), so the seed has to settle which
    // kinds appear as well as where they stand.
    Build(5, 12, 4);
    Frames(1);
    runs.push_back(PlacedObjects());
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(ObjectSpawnerTest, ZeroOrLessPlacesNothing) {
  for (int numbers : {0, -3}) {
    world.DestroyAllObjects();
    prefabs.clear();
    spawnPoints.clear();
    Build(2, 3, numbers);
    Frames(2);
    EXPECT_EQ(container->ChildCount(), 0) << numbers;
  }
}

TEST_F(ObjectSpawnerTest, PlacedCopiesBreakOnTheirOwn) {
  Build(2, 4, 2);
  Frames(1);
  ASSERT_EQ(container->ChildCount(), 2);
  EnvObject& first = *container->Child(0).gameObject().GetComponent<EnvObject>();
  EnvObject& second = *container->Child(1).gameObject().GetComponent<EnvObject>();
  first.giveCoins = true;
  second.giveCoins = true;
  // Only the first copy is broken; the second and the templates serve as the comparison.
  first.ExplodeTheObject();
  // Its own pieces and coin, not the template's or the other copy's.
  EXPECT_TRUE(first.coinObject->ActiveSelf());
  EXPECT_FALSE(second.coinObject->ActiveSelf());
  for (const Ref<RigidBody>& piece : first.bodies) {
    // References inside a copy must lead to the copy's own children. If they still led to the
    // template, breaking one crate would release the template's pieces.
    EXPECT_TRUE(piece->transform().IsChildOf(first.transform()));
    EXPECT_FALSE(piece->isKinematic);
  }
  for (const Ref<RigidBody>& piece : second.bodies) {
    EXPECT_TRUE(piece->isKinematic);
  }
  for (const Ref<EnvObject>& prefab : prefabs) {
    EXPECT_FALSE(prefab->coinObject->ActiveSelf());
    EXPECT_TRUE(prefab->bodies[0]->isKinematic);
  }
}

struct BadScene {
  const char* what;
  int kinds;
  int points;
  int numbers;
  // Looked for as a part of the error text, so the error may say more around it.
  const char* message;
};

TEST_F(ObjectSpawnerTest, SceneDataItCannotPlaceGivesAClearErrorAndPlacesNothing) {
  // Each case breaks one limit only. The first asks for 4 with 6 kinds but 3 points; the second
  // asks for 3 with 10 points but 2 kinds.
  const std::vector<BadScene> cases = {
      {"more than spawn points", 6, 3, 4,
       "/ObjectSpawner: ObjectSpawner.numbersOfObjects is 4 but there are only 3 spawn points"},
      {"more than kinds", 2, 10, 3,
       "/ObjectSpawner: ObjectSpawner.numbersOfObjects is 3 but there are only 2 object "
       "templates"},
  };
  for (const BadScene& bad : cases) {
    SCOPED_TRACE(bad.what);
    world.DestroyAllObjects();
    prefabs.clear();
    spawnPoints.clear();
    Build(bad.kinds, bad.points, bad.numbers);
    try {
      Frames(1);
      // Records the failure without leaving the test, so the remaining cases still run; FAIL would
      // return here.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
    }
    // The numbers must be checked before the first copy is made, or some objects would be left
    // behind.
    EXPECT_EQ(container->ChildCount(), 0);
  }
}

TEST_F(ObjectSpawnerTest, ATemplateWithoutItsOwnCoinIsNamed) {
  Build(3, 5, 1);
  // Even when this kind would not be drawn: the check covers every template.
  prefabs[2]->coinObject = nullptr;
  try {
    Frames(1);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what())
                  .find("ObjectSpawner.objPrefabs[2] (/Templates/Kind2) has no coinObject"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(container->ChildCount(), 0);

  world.DestroyAllObjects();
  prefabs.clear();
  spawnPoints.clear();
  Build(2, 5, 2);
  // Every copy would share one coin.
  prefabs[1]->coinObject = world.CreateObject("LooseCoin");
  // LooseCoin stands at the root of the scene, not under Kind1, so here the coin exists but is not
  // the template's own.
  EXPECT_THROW(Frames(1), std::exception);
  EXPECT_EQ(container->ChildCount(), 0);
}

TEST_F(ObjectSpawnerTest, AnEmptyEntryIsNamed) {
  Build(2, 3, 1);
  // One object is wanted from three points, so the empty entry is an error whether or not it would
  // have been drawn.
  spawner->spawnPoints[1] = nullptr;
  try {
    Frames(1);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("ObjectSpawner.spawnPoints[1] is empty"),
              std::string::npos)
        << error.what();
  }
}

TEST_F(ObjectSpawnerTest, ValidationLowersTheNumberToTheSpawnPointsOnly) {
  // 9 is above both limits. Validation brings it down to the 5 points, not to the 2 kinds.
  Build(2, 5, 9);
  spawner->OnValidate();
  EXPECT_EQ(spawner->numbersOfObjects, 5);
  spawner->numbersOfObjects = 3;
  spawner->OnValidate();
  EXPECT_EQ(spawner->numbersOfObjects, 3);
  // The templates are not checked: 3 > 2 stays and fails only when placing.
  EXPECT_THROW(Frames(1), std::exception);
}

TEST_F(ObjectSpawnerTest, GizmosDrawTheMeshAsWiresAtEverySpawnPointInItsColour) {
  Build(1, 3, 1);
  auto triangle = std::make_shared<Mesh>();
  triangle->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle->indices = {0, 1, 2};
  triangle->subMeshes = {{0, 3}};
  spawner->mesh.Set(triangle);
  spawner->c = {0.0f, 1.0f, 0.5f, 1.0f};
  RecordingGizmos gizmos;
  world.DrawGizmos(gizmos);
  // Three edges of one triangle at each of three spawn points.
  ASSERT_EQ(gizmos.shapes.size(), 9u);
  for (std::size_t point = 0; point < 3; ++point) {
    const glm::vec3 at = spawnPoints[point]->Position();
    // Shapes come grouped by point, three edges each, so point 1 starts at shape 3.
    const auto& edge = gizmos.shapes[point * 3];
    EXPECT_EQ(edge.kind, RecordingGizmos::Kind::Line);
    EXPECT_EQ(edge.color, glm::vec4(0.0f, 1.0f, 0.5f, 1.0f));
    // The triangle's first corner is at its origin, so the first edge starts exactly on the spawn
    // point.
    EXPECT_EQ(edge.a, at);
    EXPECT_EQ(edge.b, at + glm::vec3(1, 0, 0));
    // The third edge closes the outline by ending at the corner where the first began.
    EXPECT_EQ(gizmos.shapes[point * 3 + 2].b, at);
  }

  // Without a mesh there is nothing to draw.
  spawner->mesh.Set(nullptr);
  // A fresh recorder, as the first one still holds its nine shapes.
  RecordingGizmos empty;
  world.DrawGizmos(empty);
  EXPECT_TRUE(empty.shapes.empty());
}

TEST_F(ObjectSpawnerTest, ASceneFilePlacesItsTemplates) {
  // Two objects from two templates, so both must appear whatever is drawn; three points leave one
  // free.
  const char* scene = R"({
    "objects": [
      {"name": "Scenery"},
      {"name": "Points", "children": [
        {"name": "A", "position": [10, 0.5, 0]}, {"name": "B", "position": [20, 0.5, 0]},
        {"name": "C", "position": [30, 0.5, 0]}]},
      {"name": "ObjectSpawner", "components": [{"type": "ObjectSpawner",
        "c": "#FF0000", "spawnPoints": ["/Points/A", "/Points/B", "/Points/C"],
        "objPrefabs": ["template:barrel", "template:crate"], "objContainer": "/Scenery",
        "numbersOfObjects": 2, "scaleFactor": 2}]}
    ],
    "templates": {
      "barrel": {"name": "Barrel", "tag": "envObj", "components": [
          {"type": "BoxCollider"},
          {"type": "EnvObject", "coinObject": "./Coin", "bodies": ["./Stave"], "force": 300}],
        "children": [
          {"name": "Stave", "components": [{"type": "RigidBody", "isKinematic": true},
                                           {"type": "MeshCollider"}]},
          {"name": "Coin", "tag": "Obstacle", "active": false, "components": [
            {"type": "RigidBody"}, {"type": "CapsuleCollider"},
            {"type": "RewardCoins", "rewardPrise": 10, "body": "./Coin", "speed": 90}]}]},
      "crate": {"name": "Crate", "tag": "envObj", "components": [
          {"type": "BoxCollider"},
          {"type": "EnvObject", "coinObject": "./Coin", "bodies": ["./Plank"], "force": 300}],
        "children": [
          {"name": "Plank", "components": [{"type": "RigidBody", "isKinematic": true},
                                           {"type": "MeshCollider"}]},
          {"name": "Coin", "tag": "Obstacle", "active": false, "components": [
            {"type": "RigidBody"}, {"type": "CapsuleCollider"},
            {"type": "RewardCoins", "rewardPrise": 10, "body": "./Coin", "speed": 90}]}]}
    }
  })";
  LoadSceneText(world, scene, "scenes/scenery.json", ComponentRegistry::Default());
  Frames(1);
  GameObject* scenery = world.Find("/Scenery");
  ASSERT_NE(scenery, nullptr);
  ASSERT_EQ(scenery->transform().ChildCount(), 2);
  std::set<std::string> names;
  for (Transform* placed : scenery->transform().Children()) {
    names.insert(placed->gameObject().Name());
    EXPECT_EQ(placed->LocalScale(), glm::vec3(2.0f));
    auto* env = placed->gameObject().GetComponent<EnvObject>();
    ASSERT_NE(env, nullptr);
    // The path "./Coin" must resolve within each copy, not to a coin shared between copies.
    EXPECT_TRUE(env->coinObject->transform().IsChildOf(*placed));
    EXPECT_EQ(env->force, 300.0f);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Barrel", "Crate"}));
  auto* spawnerInFile = world.Find("/ObjectSpawner")->GetComponent<ObjectSpawner>();
  // The colour is given without an alpha, which is read as fully opaque.
  EXPECT_EQ(spawnerInFile->c, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace bonk::test
