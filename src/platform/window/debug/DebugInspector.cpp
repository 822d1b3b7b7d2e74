/*
 * Reads and edits the selected object through the field and command hooks of its components. Reads
 * copy everything into plain rows and panels, so a later edit comes back with a component and a
 * path or command name, which are looked up afresh. Each edit checks the selection again before it
 * touches anything, because the object may have gone since the panel was filled.
 */
#include "platform/window/debug/DebugInspector.h"

#include <fmt/format.h>

#include <exception>

#include "platform/core/EditorCommandList.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/window/debug/FieldRows.h"
#include "platform/window/debug/TransformFields.h"
#include "platform/window/debug/ValidationRun.h"

namespace bonk {
namespace {

// The returned source refers to the component and does not own it, so it has to be used while the
// component lives. The callers here use it up within the same call.
FieldSource FieldsOf(Component& component) {
  return [&component](FieldVisitor& visitor) { component.Fields(visitor); };
}

FieldSource FieldsOf(Transform& transform) {
  return [&transform](FieldVisitor& visitor) { TransformFields(transform, visitor); };
}

// The component fills a new list on each call, so the names shown by Components and the command
// started by RunCommand come from separate lists.
EditorCommandList CommandsOf(Component& component) {
  EditorCommandList commands;
  component.EditorCommands(commands);
  return commands;
}

}  // namespace

// An object being destroyed already counts as unselected even though the reference still resolves,
// which makes every reader and edit built on this stop at once.
GameObject* DebugInspector::Selected() const {
  GameObject* object = selected_.Get();
  return object && !object->IsDestroying() ? object : nullptr;
}

std::vector<FieldRow> DebugInspector::TransformRows() const {
  GameObject* object = Selected();
  return object ? ReadFieldRows(FieldsOf(object->transform())) : std::vector<FieldRow>{};
}

std::vector<DebugInspector::ComponentPanel> DebugInspector::Components() const {
  std::vector<ComponentPanel> panels;
  GameObject* object = Selected();
  if (!object) {
    return panels;
  }
  for (Component* component : object->Components()) {
    ComponentPanel panel{Ref<Component>(component),
                         component->TypeName(),
                         component->IsEnabled(),
                         ReadFieldRows(FieldsOf(*component)),
                         {}};
    const EditorCommandList commands = CommandsOf(*component);
    for (const EditorCommandList::Command& command : commands.Commands()) {
      // Only the name is kept; RunCommand finds the command again by it.
      panel.commands.push_back(command.name);
    }
    panels.push_back(std::move(panel));
  }
  return panels;
}

bool DebugInspector::SetActive(bool active) {
  GameObject* object = Selected();
  if (!object) {
    return false;
  }
  object->SetActive(active);
  return true;
}

bool DebugInspector::SetTransformField(std::string_view path, const FieldValue& value) {
  GameObject* object = Selected();
  return object && WriteFieldRow(FieldsOf(object->transform()), path, value);
}

bool DebugInspector::SetComponentField(Component& component, std::string_view path,
                                       const FieldValue& value) {
  return IsSelectedComponent(component) && WriteFieldRow(FieldsOf(component), path, value);
}

bool DebugInspector::SetComponentEnabled(Component& component, bool enabled) {
  if (!IsSelectedComponent(component)) {
    return false;
  }
  component.SetEnabled(enabled);
  return true;
}

std::string DebugInspector::RunCommand(Component& component, std::string_view name) {
  // This refusal and the unknown name below are only returned as text, while a command that throws
  // is logged too.
  if (!IsSelectedComponent(component)) {
    return "the component is not on the selected object";
  }
  const EditorCommandList commands = CommandsOf(component);
  const EditorCommandList::Command* command = commands.Find(name);
  if (!command) {
    return fmt::format("{} has no command {}", component.TypeName(), name);
  }
  // A failing command is the level builder's news, not the game's: it is shown and logged
  // as a warning, and does not count as a failed hook of the run.
  std::string failure;
  try {
    command->run();
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown exception";
  }
  if (!failure.empty()) {
    failure = fmt::format("{} of {} on {} failed: {}", name, component.TypeName(),
                          component.gameObject().Path(), failure);
    Log::Warning("{}", failure);
  }
  return failure;
}

std::vector<ValidationNote> DebugInspector::ValidateSelected() {
  GameObject* object = Selected();
  if (!object) {
    return {};
  }
  // A one-element array lets a single object take the same validation path as the whole scene.
  GameObject* const objects[] = {object};
  return RunValidation(objects);
}

std::vector<ValidationNote> DebugInspector::ValidateScene() {
  const std::vector<GameObject*> objects = world_.Objects();
  return RunValidation(objects);
}

// Compares the owning object by identity, so a component from a panel filled before the selection
// changed is refused.
bool DebugInspector::IsSelectedComponent(const Component& component) const {
  const GameObject* object = Selected();
  return object && &component.gameObject() == object;
}

}  // namespace bonk
