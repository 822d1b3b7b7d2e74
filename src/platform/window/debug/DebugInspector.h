// What the debug view shows and does, without any drawing: the object tree, the selected
// object's transform and components (their fields and editor commands), edits, commands and
// validation runs. The ImGui panel is a thin layer over it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/window/debug/FieldRow.h"
#include "platform/window/debug/ObjectTree.h"
#include "platform/window/debug/ValidationNote.h"

namespace bonk {

class World;

class DebugInspector {
 public:
  struct ComponentPanel {
    Ref<Component> component;
    std::string typeName;
    bool enabled = true;
    std::vector<FieldRow> fields;
    // The names of its editor commands, in the order it lists them.
    std::vector<std::string> commands;
  };

  explicit DebugInspector(World& world) : world_(world) {}

  std::vector<ObjectRow> Tree() const { return ReadObjectTree(world_); }

  void Select(GameObject* object) { selected_ = object; }
  // Null when nothing is selected or the selected object is gone.
  GameObject* Selected() const;
  std::vector<FieldRow> TransformRows() const;
  std::vector<ComponentPanel> Components() const;

  // Each acts on the selected object and is false when nothing is selected or the field
  // does not take the value.
  bool SetActive(bool active);
  bool SetTransformField(std::string_view path, const FieldValue& value);
  // The component must be one of the selected object's.
  bool SetComponentField(Component& component, std::string_view path, const FieldValue& value);
  bool SetComponentEnabled(Component& component, bool enabled);

  // Runs a component's editor command; what went wrong, or empty when it ran.
  std::string RunCommand(Component& component, std::string_view name);

  // The validation hooks of the selected object's components, or of every object's.
  std::vector<ValidationNote> ValidateSelected();
  std::vector<ValidationNote> ValidateScene();

 private:
  bool IsSelectedComponent(const Component& component) const;

  World& world_;
  Ref<GameObject> selected_;
};

}  // namespace bonk
