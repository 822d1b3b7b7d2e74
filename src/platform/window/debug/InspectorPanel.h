// Draws the debug inspector with ImGui widgets inside a frame ImGuiLayer has begun: the
// object tree, the selected object's fields with their editors, command buttons and the
// validation list. Every change goes through DebugInspector.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/debug/DebugInspector.h"

namespace bonk {

class InspectorPanel {
 public:
  explicit InspectorPanel(DebugInspector& inspector) : inspector_(inspector) {}

  // showGizmos is the view's switch for the gizmo lines; gizmoLines how many it drew.
  void Draw(bool& showGizmos, std::size_t gizmoLines);
  // Where the panel's window was last drawn, in window points.
  glm::vec2 WindowMin() const { return windowMin_; }
  glm::vec2 WindowMax() const { return windowMax_; }

 private:
  using Apply = std::function<void(std::string_view path, const FieldValue& value)>;

  void DrawTree();
  void DrawSelected(GameObject& object);
  void DrawComponent(const DebugInspector::ComponentPanel& panel);
  void DrawRows(const std::vector<FieldRow>& rows, const Apply& apply);
  void DrawValidation();

  DebugInspector& inspector_;
  std::vector<ValidationNote> notes_;
  bool validated_ = false;
  std::string commandFailure_;
  glm::vec2 windowMin_{0.0f};
  glm::vec2 windowMax_{0.0f};
};

}  // namespace bonk
