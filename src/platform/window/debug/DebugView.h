// The level builders' debug view over the game window, opened and closed with F1: an
// inspector of the world's objects (ImGui) and the gizmo hooks' shapes drawn as lines in the
// 3D view. Closed, it costs nothing: no ImGui frame, no gizmo hooks, no drawing.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <memory>

#include "platform/window/debug/DebugInspector.h"
#include "platform/window/debug/EventCapture.h"
#include "platform/window/debug/GizmoLines.h"
#include "platform/window/debug/InspectorPanel.h"

namespace bonk {

class GlLineBatch;
class GlWindow;
class ImGuiLayer;
class World;

class DebugView {
 public:
  static constexpr SDL_Keycode kToggleKey = SDLK_F1;

  DebugView(GlWindow& window, World& world);
  ~DebugView();
  DebugView(const DebugView&) = delete;
  DebugView& operator=(const DebugView&) = delete;

  // F1 opens and closes the view; while open, the events CapturesEvent names are its own.
  // True means the game must not see the event.
  bool Handle(const SDL_Event& event);
  // After the world's frame is drawn, before the swap: the gizmo lines and the windows.
  void Draw();

  // The first opening starts ImGui; where it cannot start, the view stays closed and says
  // why in the log.
  void Toggle();
  bool IsOpen() const { return open_; }
  bool ShowsGizmos() const { return showGizmos_; }
  void SetShowGizmos(bool show) { showGizmos_ = show; }
  // Lines the gizmo hooks drew in the last frame drawn open.
  std::size_t GizmoLineCount() const { return gizmos_.Lines().size(); }

  DebugInspector& Inspector() { return inspector_; }

 private:
  void DrawGizmos();

  GlWindow& window_;
  World& world_;
  DebugInspector inspector_;
  InspectorPanel panel_;
  GizmoLines gizmos_;
  std::unique_ptr<ImGuiLayer> imgui_;
  std::unique_ptr<GlLineBatch> lines_;
  // What the last frame drawn open leaves for sorting the events until the next.
  ViewInputState input_;
  bool open_ = false;
  bool showGizmos_ = true;
};

}  // namespace bonk
