/*
 * Builds the inspector window anew each frame from rows that DebugInspector supplies, and sends
 * edits back to it at once. Draw lays out the window and calls DrawTree, then DrawSelected if
 * there is a selection, then DrawValidation. Both the object tree and the field lists arrive flat
 * with depths, and DepthTree turns them into nested ImGui branches. What must outlast a frame,
 * such as validation notes and the last command's failure, is kept in members.
 */
#include "platform/window/debug/InspectorPanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/window/debug/FieldRows.h"

namespace bonk {
namespace {

const ImVec4 kProblemColour{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kInactiveColour{0.55f, 0.55f, 0.55f, 1.0f};

// Shows rows given flat with their depths as a collapsible tree: a row deeper than the open
// branches is inside a closed one and is skipped.
class DepthTree {
 public:
  // Closes the branches still open after the last row. This has to happen before the caller's
  // matching PopID or EndChild, which is why the tree is a local of the drawing function.
  ~DepthTree() {
    for (; open_ > 0; --open_) {
      ImGui::TreePop();
    }
  }
  DepthTree() = default;
  DepthTree(const DepthTree&) = delete;
  DepthTree& operator=(const DepthTree&) = delete;

  // Must be asked for each row in order, before the row is drawn, as it also closes the branches
  // the row is not in. Take depths 0, 1, 2, 1 with the first row open and the second closed: open_
  // is 1, so the row at depth 2 is skipped and the last row is drawn. A following row at depth 0
  // pops one level first.
  bool Visible(int depth) {
    if (depth > open_) {
      return false;
    }
    for (; open_ > depth; --open_) {
      ImGui::TreePop();
    }
    return true;
  }
  // A branch drawn open with ImGui::TreeNode pushed one level.
  void Opened() { ++open_; }

 private:
  int open_ = 0;
};

float DragSpeed(float value) {
  // One percent of the value per pixel dragged, so large numbers move quickly: 200 gives 2.0. The
  // floor of 0.01 keeps a value at or near zero draggable.
  return std::max(0.01f, std::abs(value) * 0.01f);
}

// The editor for one editable row; true with the new value when the user changed it.
bool EditRow(const FieldRow& row, FieldValue& value) {
  const char* label = row.label.c_str();
  // The widgets write into this copy, so the row keeps the old value. The type held must be the
  // one the kind's case asks for, or std::get throws.
  value = row.value;
  switch (row.kind) {
    case FieldKind::Bool:
      return ImGui::Checkbox(label, &std::get<bool>(value));
    case FieldKind::Int:
      return ImGui::DragInt(label, &std::get<int>(value));
    case FieldKind::Float: {
      float& number = std::get<float>(value);
      return ImGui::DragFloat(label, &number, DragSpeed(number), 0.0f, 0.0f, "%.3f");
    }
    case FieldKind::Text:
      return ImGui::InputText(label, &std::get<std::string>(value));
    case FieldKind::Asset:
      // Reports a change on Enter alone, so a half-typed asset name is not applied; the Text case
      // above reports each edit as it is typed.
      return ImGui::InputText(label, &std::get<std::string>(value),
                              ImGuiInputTextFlags_EnterReturnsTrue);
    case FieldKind::Vec2:
      return ImGui::DragFloat2(label, &std::get<glm::vec2>(value).x, 0.05f);
    case FieldKind::Vec3:
      return ImGui::DragFloat3(label, &std::get<glm::vec3>(value).x, 0.05f);
    case FieldKind::Rotation:
      return ImGui::DragFloat3(label, &std::get<glm::vec3>(value).x, 0.5f, 0.0f, 0.0f, "%.1f");
    case FieldKind::Colour:
      return ImGui::ColorEdit4(label, &std::get<glm::vec4>(value).x);
    case FieldKind::Enum: {
      int& index = std::get<int>(value);
      bool changed = false;
      if (ImGui::BeginCombo(label, FieldRowText(row).c_str())) {
        for (std::size_t i = 0; i < row.choices.size(); ++i) {
          const bool chosen = static_cast<int>(i) == index;
          // Picking the entry that is already chosen closes the list without counting as a change.
          if (ImGui::Selectable(row.choices[i].c_str(), chosen) && !chosen) {
            index = static_cast<int>(i);
            changed = true;
          }
        }
        ImGui::EndCombo();
      }
      return changed;
    }
    default:
      return false;
  }
}

// A list's branch with buttons that add an element at the end or drop the last one.
template <class Apply>
void DrawListRow(const FieldRow& row, DepthTree& tree, const Apply& apply) {
  // The row's value is the element count, and a click applies the new count to the list's own
  // path: with 3 elements, "+" sends 4 and "-" sends 2. An empty list gets no "-", so the count
  // cannot go below zero.
  const std::string title = row.label + "  " + row.summary;
  const bool open = ImGui::TreeNode("##branch", "%s", title.c_str());
  const int size = std::get<int>(row.value);
  ImGui::SameLine();
  if (ImGui::SmallButton("+")) {
    apply(row.path, size + 1);
  }
  if (size > 0) {
    ImGui::SameLine();
    if (ImGui::SmallButton("-")) {
      apply(row.path, size - 1);
    }
  }
  if (open) {
    tree.Opened();
  }
}

}  // namespace

void InspectorPanel::Draw(bool& showGizmos, std::size_t gizmoLines) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Position and size apply when the window first appears, after which the user's own placing
  // holds. A display of 1000x500 points gives a window of 800x300.
  ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(display.x * 0.8f, display.y * 0.6f), ImGuiCond_FirstUseEver);
  const bool shown = ImGui::Begin("Debug view (F1)");
  const ImVec2 at = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  // Recorded even when the window is collapsed and Begin returns false, so the bounds stay
  // current. End is likewise called in both cases, as ImGui requires.
  windowMin_ = {at.x, at.y};
  windowMax_ = {at.x + size.x, at.y + size.y};
  if (shown) {
    ImGui::Checkbox("Gizmos", &showGizmos);
    if (showGizmos) {
      ImGui::SameLine();
      ImGui::TextDisabled("%zu lines", gizmoLines);
    }
    if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) {
      ImGui::BeginChild("tree", ImVec2(0.0f, ImGui::GetTextLineHeightWithSpacing() * 10.0f), true);
      DrawTree();
      ImGui::EndChild();
    }
    if (GameObject* object = inspector_.Selected()) {
      DrawSelected(*object);
    }
    DrawValidation();
  }
  ImGui::End();
}

void InspectorPanel::DrawTree() {
  const GameObject* selected = inspector_.Selected();
  DepthTree tree;
  for (const ObjectRow& row : inspector_.Tree()) {
    if (!tree.Visible(row.depth)) {
      continue;
    }
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (!row.hasChildren) {
      // ImGui reports a leaf as open, but with this flag it pushes no level. The check of
      // hasChildren before Opened below depends on that: counting a leaf would cause a TreePop
      // with no matching push.
      flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    }
    if (row.object.Get() == selected) {
      flags |= ImGuiTreeNodeFlags_Selected;
    }
    if (!row.activeInHierarchy) {
      ImGui::PushStyleColor(ImGuiCol_Text, kInactiveColour);
    }
    // Identified by handle index and not by name, so objects that share a name open and close
    // separately.
    const auto id =
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(row.object.GetHandle().index));
    // Greyed out when hidden by itself or a parent; "off" when its own flag is clear.
    const bool open =
        ImGui::TreeNodeEx(id, flags, "%s%s", row.name.c_str(), row.activeSelf ? "" : "  (off)");
    if (!row.activeInHierarchy) {
      ImGui::PopStyleColor();
    }
    // Refers to the item drawn last, so it must follow the tree node directly. A click on the
    // arrow just folds the branch and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
      inspector_.Select(row.object.Get());
    }
    if (open && row.hasChildren) {
      tree.Opened();
    }
  }
}

void InspectorPanel::DrawSelected(GameObject& object) {
  ImGui::Separator();
  // The object's own flag, so the box can be ticked while the tree greys the object out because of
  // an inactive parent.
  bool active = object.ActiveSelf();
  if (ImGui::Checkbox("##active", &active)) {
    inspector_.SetActive(active);
  }
  ImGui::SameLine();
  ImGui::TextUnformatted(object.Path().c_str());
  if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::PushID("transform");
    DrawRows(inspector_.TransformRows(), [this](std::string_view path, const FieldValue& value) {
      inspector_.SetTransformField(path, value);
    });
    ImGui::PopID();
  }
  int index = 0;
  for (const DebugInspector::ComponentPanel& panel : inspector_.Components()) {
    // Keeps the widgets of two components apart when they have the same type and so the same
    // labels.
    ImGui::PushID(index++);
    DrawComponent(panel);
    ImGui::PopID();
  }
  if (!commandFailure_.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, kProblemColour);
    ImGui::TextWrapped("%s", commandFailure_.c_str());
    ImGui::PopStyleColor();
  }
}

void InspectorPanel::DrawComponent(const DebugInspector::ComponentPanel& panel) {
  Component* component = panel.component.Get();
  // The reference can be empty by the time it is drawn; the panel is then left out.
  if (!component) {
    return;
  }
  bool enabled = panel.enabled;
  if (ImGui::Checkbox("##enabled", &enabled)) {
    inspector_.SetComponentEnabled(*component, enabled);
  }
  ImGui::SameLine();
  if (!ImGui::CollapsingHeader(panel.typeName.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
    return;
  }
  DrawRows(panel.fields, [this, component](std::string_view path, const FieldValue& value) {
    inspector_.SetComponentField(*component, path, value);
  });
  for (const std::string& command : panel.commands) {
    if (ImGui::Button(command.c_str())) {
      // The returned text replaces the previous one, so an empty result removes an earlier failure
      // from the display.
      commandFailure_ = inspector_.RunCommand(*component, command);
    }
    // Keeps the next button on this line. After the last button the NewLine below ends the row;
    // without commands there is no open line to end.
    ImGui::SameLine();
  }
  if (!panel.commands.empty()) {
    ImGui::NewLine();
  }
}

void InspectorPanel::DrawRows(const std::vector<FieldRow>& rows, const Apply& apply) {
  DepthTree tree;
  for (const FieldRow& row : rows) {
    if (!tree.Visible(row.depth)) {
      continue;
    }
    // The path tells apart rows with equal labels, such as the same field in two elements of a
    // list, and the "##branch" nodes, which share one label.
    ImGui::PushID(row.path.c_str());
    if (row.kind == FieldKind::List) {
      DrawListRow(row, tree, apply);
    } else if (row.kind == FieldKind::Record) {
      if (ImGui::TreeNode("##branch", "%s", row.label.c_str())) {
        tree.Opened();
      }
    } else if (!row.Editable()) {
      ImGui::LabelText(row.label.c_str(), "%s", row.summary.c_str());
    } else if (FieldValue value; EditRow(row, value)) {
      apply(row.path, value);
    }
    ImGui::PopID();
  }
}

void InspectorPanel::DrawValidation() {
  ImGui::Separator();
  // Read once so that BeginDisabled and EndDisabled stay paired even if the selection changes
  // while the button's validation runs.
  const bool hasSelection = inspector_.Selected() != nullptr;
  if (!hasSelection) {
    ImGui::BeginDisabled();
  }
  if (ImGui::Button("Validate selected")) {
    notes_ = inspector_.ValidateSelected();
    validated_ = true;
  }
  if (!hasSelection) {
    ImGui::EndDisabled();
  }
  ImGui::SameLine();
  if (ImGui::Button("Validate scene")) {
    notes_ = inspector_.ValidateScene();
    validated_ = true;
  }
  // Without validated_, an empty list before the first run would read as a clean result.
  if (validated_ && notes_.empty()) {
    ImGui::TextUnformatted("The validation hooks found nothing to report.");
  }
  for (const ValidationNote& note : notes_) {
    if (note.problem) {
      ImGui::PushStyleColor(ImGuiCol_Text, kProblemColour);
    }
    ImGui::TextWrapped("%s: %s", note.where.c_str(), note.text.c_str());
    if (note.problem) {
      ImGui::PopStyleColor();
    }
  }
}

}  // namespace bonk
