// Places the level's breakable scenery once, at the first frame: a number of objects, each of
// a different kind, at distinct random spawn points.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshSource.h"

namespace bonk {

class EnvObject;
class Transform;

class ObjectSpawner : public Component {
 public:
  // Drawn at every spawn point in the editor view only.
  MeshSource mesh;
  glm::vec4 c{1.0f};
  std::vector<Ref<Transform>> spawnPoints;
  // One breakable template per kind.
  std::vector<Ref<EnvObject>> objPrefabs;
  // Parent of the placed objects; at the scene's root when empty.
  Ref<Transform> objContainer;
  int numbersOfObjects = 0;
  // Uniform local scale of every placed object.
  float scaleFactor = 55.0f;

  void Fields(FieldVisitor& visitor) override;
  void OnFirstFrame() override;
  void OnValidate() override;
  void OnDrawGizmos(Gizmos& gizmos) override;

  // Throws std::runtime_error, placing nothing, when the scene data cannot be placed: more
  // objects than spawn points or kinds, an empty entry, or a template without its own coin.
  void SpawnAllEnvObjects();

 private:
  void CheckSceneData() const;
  void CheckTemplate(const EnvObject& prefab, std::size_t index) const;
  void Place(EnvObject& prefab, const Transform& spawnPoint);
};

}  // namespace bonk
