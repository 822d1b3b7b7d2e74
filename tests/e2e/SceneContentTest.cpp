// What the shipped scene is built from: breakable pieces whose colliders are their own meshes
// and that sit inside the box hammers find, and levels that stay within the triangle budget
// of a phone drawing in software.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "GameScene.h"
#include "enemies/AISpawner.h"
#include "enemies/EnvObject.h"
#include "flow/GameManager.h"
#include "flow/StringManager.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelCache.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace bonk::test {
namespace {

// Loads the shipped scene into a World and walks its objects, comparing collider, renderer and
// model data, or adding up triangles. Tests on the fixture call Load themselves. The budget test
// instead builds a new FreshRun and World for each level, because the level is chosen by a saved
// value that must be in place before the scene loads. In both cases the run is made before the
// world and so outlives it.
constexpr float kFrame = 1.0f / 60.0f;
// A level should draw no more than this many triangles to keep a frame in budget.
constexpr std::size_t kLevelTriangleBudget = 20000;
// Scene files give points to three or four decimals.
constexpr float kPointTolerance = 1e-3f;

// Compares the lists as sets: order and repeats do not matter, and two empty lists match. Both
// directions are needed, since {A, B} lies within {A, B, C} but not the other way round. Each
// point is tried against the whole other list, so the cost grows with the product of the sizes.
bool SamePoints(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
  const auto within = [](const std::vector<glm::vec3>& from, const std::vector<glm::vec3>& in) {
    return std::all_of(from.begin(), from.end(), [&](const glm::vec3& p) {
      return std::any_of(in.begin(), in.end(),
                         [&](const glm::vec3& q) { return glm::distance(p, q) < kPointTolerance; });
    });
  };
  return within(a, b) && within(b, a);
}

class SceneContentTest : public ::testing::Test {
 protected:
  void Load() { LoadSceneFile(world, kShippedScene, ComponentRegistry::Default()); }

  // Must stay above world: members are destroyed in reverse order, so the world unloads while the
  // saved game and asset folders are still open.
  FreshRun run{1};
  World world;
};

TEST_F(SceneContentTest, EachPieceColliderIsTheHullOfItsOwnMesh) {
  Load();
  int checked = 0;
  for (GameObject* object : world.Objects()) {
    const auto* collider = object->GetComponent<MeshCollider>();
    // A collider that names no model has nothing to be compared with.
    if (!collider || collider->mesh.path.empty()) {
      continue;
    }
    SCOPED_TRACE(object->Path());
    const auto model = ModelCache::Get(collider->mesh);
    ASSERT_FALSE(model->meshes.empty());
    // Only the model's first mesh is compared; points of further meshes would go unnoticed.
    EXPECT_TRUE(SamePoints(collider->points, model->meshes.front().mesh->positions));
    const auto* renderer = object->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh.model, collider->mesh) << "drawn and collided shapes differ";
    ++checked;
  }
  // Guards against a loop that passes because it skipped everything.
  EXPECT_GE(checked, 6 * 3) << "six kinds of a few pieces each";
}

TEST_F(SceneContentTest, BreakablePiecesStandInsideTheBoxThatHammersFind) {
  Load();
  int kinds = 0;
  for (GameObject* object : world.Objects()) {
    const auto* breakable = object->GetComponent<EnvObject>();
    if (!breakable) {
      continue;
    }
    SCOPED_TRACE(object->Path());
    ++kinds;
    EXPECT_TRUE(object->CompareTag(StringManager::TAG_ENV_OBJ));
    const auto* box = object->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger) << "enemies bump into it and strike";
    // Bounds takes half sizes, and the 0.02 is slack on every side. A box of height 1 centred at y
    // 0.5 reaches from -0.02 to 1.02, which is why the ground check below expects -0.02 and not 0.
    const Bounds reach{box->center, box->size * 0.5f + glm::vec3(0.02f)};
    EXPECT_NEAR(reach.Min().y, -0.02f, 1e-4f) << "the box stands on the ground";
    for (const Ref<RigidBody>& body : breakable->bodies) {
      ASSERT_TRUE(body);
      SCOPED_TRACE(body->gameObject().Name());
      // Whole until broken: the pieces do not fall apart by themselves.
      EXPECT_TRUE(body->isKinematic);
      EXPECT_NE(body->gameObject().GetComponent<MeshCollider>(), nullptr);
      Transform& piece = body->transform();
      // The bounds below are built in the parent's space, so the piece has to be a direct child of
      // the breakable.
      ASSERT_EQ(piece.Parent(), &object->transform());
      const Mesh* mesh = body->gameObject().GetComponent<MeshRenderer>()->SharedMesh();
      ASSERT_NE(mesh, nullptr);
      // Moves the mesh bounds by the piece's local position only; a rotation or scale on the piece
      // would not be counted.
      const Bounds local{piece.LocalPosition() + mesh->bounds.center, mesh->bounds.extents};
      EXPECT_TRUE(reach.Contains(local.Min()) && reach.Contains(local.Max()));
    }
  }
  EXPECT_GE(kinds, 6);
}

// Counts a mesh once for each enabled renderer that uses it, so ten enemies sharing one model
// count ten times. Where the camera looks plays no part, which makes the sum an upper figure for
// the view.
std::size_t DrawnTriangles(const World& world) {
  std::size_t triangles = 0;
  for (const GameObject* object : world.Objects()) {
    if (!object->ActiveInHierarchy()) {
      continue;
    }
    for (Component* component : object->Components()) {
      const auto* renderer = dynamic_cast<const Renderer*>(component);
      if (renderer && renderer->IsEnabled()) {
        if (const Mesh* mesh = renderer->SharedMesh()) {
          triangles += mesh->TriangleCount();
        }
      }
    }
  }
  return triangles;
}

std::size_t LevelTriangles(int levelIndex, int* enemies) {
  FreshRun run(1);
  Prefs::SetInt(StringManager::PF_LEVEL_DISPLAY, levelIndex);
  World world;
  LoadSceneFile(world, kShippedScene, ComponentRegistry::Default());
  // Counting after three ticks rather than right after the load includes what the scene's objects
  // create in their first frames.
  for (int i = 0; i < 3; ++i) {
    world.Tick(kFrame);
  }
  *enemies = GameManager::instance->aiSpawner->TotalAICount();
  return DrawnTriangles(world);
}

TEST(LevelBudgetTest, TheFirstAndTheBiggestLevelsStayWithinTheTriangleBudget) {
  int biggest = 0;
  {
    // This run and world live in their own block so that they are gone before LevelTriangles sets
    // up its own run-wide state. The levels belong to the spawner in this world, so only the index
    // leaves the block.
    FreshRun run(1);
    World world;
    LoadSceneFile(world, kShippedScene, ComponentRegistry::Default());
    const std::vector<LevelData>& levels = world.FindObjectOfType<AISpawner>()->levels;
    ASSERT_GE(levels.size(), 20u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      // The strict comparison keeps the first of equals: totals of 5, 9, 9 give index 1.
      if (levels[i].totalAI > levels[static_cast<std::size_t>(biggest)].totalAI) {
        biggest = static_cast<int>(i);
      }
    }
  }
  for (const int level : {0, biggest}) {
    SCOPED_TRACE(level);
    int enemies = 0;
    const std::size_t triangles = LevelTriangles(level, &enemies);
    std::printf("level %d: %d enemies, %zu triangles drawn\n", level + 1, enemies, triangles);
    EXPECT_LE(triangles, kLevelTriangleBudget);
  }
}

}  // namespace
}  // namespace bonk::test
