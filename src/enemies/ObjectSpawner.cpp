/*
 * Draws two lists of distinct random indices, one into the spawn points and one into the
 * templates, and places one copy for each pair. The first frame starts this, after a check of the
 * scene data that throws at the first problem it meets. In the editor, the count is trimmed to the
 * number of spawn points and each point is marked with a wire mesh.
 */
#include "enemies/ObjectSpawner.h"

#include <fmt/format.h>

#include <cstddef>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <string_view>

#include "enemies/EnvObject.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Instantiate.h"
#include "util/Utility.h"

namespace bonk {
namespace {

// Wire edges of every triangle, moved to `at`; the mesh keeps its own size and turn.
void DrawWireMesh(Gizmos& gizmos, const Mesh& mesh, const glm::vec3& at) {
  const auto& p = mesh.positions;
  // One or two indices left over at the end form no triangle and are ignored: with 7 indices the
  // loop stops after i = 3.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i];
    const std::uint32_t b = mesh.indices[i + 1];
    const std::uint32_t c = mesh.indices[i + 2];
    // A triangle that names a vertex the mesh does not have is skipped instead of being read out
    // of bounds.
    if (a >= p.size() || b >= p.size() || c >= p.size()) {
      continue;
    }
    gizmos.DrawLine(at + p[a], at + p[b]);
    gizmos.DrawLine(at + p[b], at + p[c]);
    gizmos.DrawLine(at + p[c], at + p[a]);
  }
}

}  // namespace

void ObjectSpawner::Fields(FieldVisitor& visitor) {
  visitor.Field("mesh", mesh);
  visitor.Field("c", c);
  visitor.Field("spawnPoints", spawnPoints);
  visitor.Field("objPrefabs", objPrefabs);
  visitor.Field("objContainer", objContainer);
  visitor.Field("numbersOfObjects", numbersOfObjects);
  visitor.Field("scaleFactor", scaleFactor);
}

void ObjectSpawner::OnFirstFrame() {
  SpawnAllEnvObjects();
}

void ObjectSpawner::SpawnAllEnvObjects() {
  if (numbersOfObjects <= 0) {
    return;
  }
  // Checked before anything is drawn, so a bad scene neither draws for ever nor half-places.
  CheckSceneData();
  // Distinct indices keep two objects off the same point. Such a draw needs at least as many
  // candidates as objects, which CheckSceneData has just made sure of.
  const std::vector<int> places =
      Utility::GetRandomUniqueArray(numbersOfObjects, 0, static_cast<int>(spawnPoints.size()));
  // A second draw of its own, so the pairing is random as well: places {4, 0} and kinds {1, 3} put
  // template 1 at point 4 and template 3 at point 0.
  const std::vector<int> kinds =
      Utility::GetRandomUniqueArray(numbersOfObjects, 0, static_cast<int>(objPrefabs.size()));
  for (std::size_t i = 0; i < places.size(); ++i) {
    Place(*objPrefabs[static_cast<std::size_t>(kinds[i])],
          *spawnPoints[static_cast<std::size_t>(places[i])]);
  }
}

void ObjectSpawner::CheckSceneData() const {
  const std::string where = gameObject().Path();
  // The cast cannot wrap, because the caller has already returned for a count of zero or less.
  const auto count = static_cast<std::size_t>(numbersOfObjects);
  if (count > spawnPoints.size()) {
    throw std::runtime_error(
        fmt::format("{}: ObjectSpawner.numbersOfObjects is {} but there are only {} spawn points",
                    where, numbersOfObjects, spawnPoints.size()));
  }
  if (count > objPrefabs.size()) {
    throw std::runtime_error(fmt::format(
        "{}: ObjectSpawner.numbersOfObjects is {} but there are only {} object templates", where,
        numbersOfObjects, objPrefabs.size()));
  }
  // Every entry is checked, not just the drawn ones, so an empty entry fails on each run and not
  // only when chance picks it.
  for (std::size_t i = 0; i < spawnPoints.size(); ++i) {
    if (!spawnPoints[i]) {
      throw std::runtime_error(fmt::format("{}: ObjectSpawner.spawnPoints[{}] is empty", where, i));
    }
  }
  for (std::size_t i = 0; i < objPrefabs.size(); ++i) {
    if (!objPrefabs[i]) {
      throw std::runtime_error(fmt::format("{}: ObjectSpawner.objPrefabs[{}] is empty", where, i));
    }
    CheckTemplate(*objPrefabs[i], i);
  }
}

void ObjectSpawner::CheckTemplate(const EnvObject& prefab, std::size_t index) const {
  const Transform& root = prefab.transform();
  // Always throws, so the checks below may use what an earlier one has proved, such as coinObject
  // being set.
  const auto fail = [&](std::string_view problem) {
    throw std::runtime_error(fmt::format("{}: ObjectSpawner.objPrefabs[{}] ({}) {}",
                                         gameObject().Path(), index, root.gameObject().Path(),
                                         problem));
  };
  // About half of the placed objects release their coin on breaking.
  if (!prefab.coinObject) {
    fail("has no coinObject");
  }
  // A part outside the template would be shared by every copy.
  if (!prefab.coinObject->transform().IsChildOf(root)) {
    fail("has a coinObject outside itself");
  }
  for (const Ref<RigidBody>& piece : prefab.bodies) {
    if (!piece || !piece->transform().IsChildOf(root)) {
      fail("has a piece in bodies that is empty or outside itself");
    }
  }
}

void ObjectSpawner::Place(EnvObject& prefab, const Transform& spawnPoint) {
  GameObject& placed = Instantiate(prefab.gameObject());
  Transform& at = placed.transform();
  at.SetParent(objContainer.Get(), true);
  at.SetPosition(spawnPoint.Position());
  // A local scale, so the container's own scale multiplies it: 55 under a container scaled by 2
  // shows as 110.
  at.SetLocalScale(glm::vec3(scaleFactor));
}

void ObjectSpawner::OnValidate() {
  const int points = static_cast<int>(spawnPoints.size());
  // Only the spawn points limit the count here, so 9 objects with 6 points become 6. A count above
  // the number of templates is left for CheckSceneData to reject.
  if (numbersOfObjects > points) {
    numbersOfObjects = points;
  }
}

void ObjectSpawner::OnDrawGizmos(Gizmos& gizmos) {
  const Mesh* shape = mesh.Get(*this);
  if (!shape) {
    return;
  }
  gizmos.SetColor(c);
  for (const Ref<Transform>& point : spawnPoints) {
    // Empty entries are passed over while drawing, although spawning throws on them.
    if (point) {
      DrawWireMesh(gizmos, *shape, point->Position());
    }
  }
}

}  // namespace bonk
