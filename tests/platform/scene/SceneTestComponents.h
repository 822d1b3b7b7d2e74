// Small components for the scene tests: one with a field of every kind, one with references
// of every kind, and a probe that records its hooks.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/math/Curve.h"
#include "platform/scene/ComponentRegistry.h"

namespace bonk::test {

enum class Difficulty { Easy, Normal, Hard };
std::span<const std::string_view> EnumNames(Difficulty);

struct Wave {
  int count = 1;
  float delay = 0.5f;
  Difficulty difficulty = Difficulty::Normal;
  Ref<Transform> spawn;
  std::vector<int> bonus;
  void Fields(FieldVisitor& v);
};

class Tuning : public Component {
 public:
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "none";
  glm::vec2 size{1.0f, 2.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Curve ease = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  AssetPath model;
  Difficulty difficulty = Difficulty::Normal;
  std::vector<float> weights;
  std::vector<bool> switches;
  Wave firstWave;
  std::vector<Wave> waves;

  void Fields(FieldVisitor& v) override;
};

class Linker : public Component {
 public:
  Ref<GameObject> object;
  Ref<Transform> target;
  Ref<Tuning> tuning;
  Ref<Component> any;
  std::vector<Ref<Transform>> route;

  void Fields(FieldVisitor& v) override;
};

// Records its hooks in one shared journal as "hook:ObjectName".
class HookProbe : public Component {
 public:
  static std::vector<std::string> journal;
  // Objects in the world when the first creation hook ran since the last Reset.
  static int objectsAtFirstCreate;
  // Counts every probe ever created; nothing resets it but Reset, as with a game's static state.
  static int createdEver;
  static void Reset();

  // A reference its creation hook checks, to see that references are set before hooks run.
  Ref<Transform> watched;
  bool watchedWasSet = false;

  void Fields(FieldVisitor& v) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
};

void RegisterSceneTestComponents(ComponentRegistry& registry);

}  // namespace bonk::test
