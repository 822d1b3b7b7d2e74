/*
 * Runs the debug view's open and closed states. The first opening creates ImGui and the line
 * batch, which later openings reuse. Events go to ImGui first and are then withheld from the game
 * or passed on according to the input state left by the last Draw, which refreshes it after the
 * panel is drawn.
 */
#include "platform/window/debug/DebugView.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlLineBatch.h"
#include "platform/window/GlWindow.h"
#include "platform/window/debug/EventCapture.h"
#include "platform/window/debug/ImGuiLayer.h"

namespace bonk {

DebugView::DebugView(GlWindow& window, World& world)
    : window_(window), world_(world), inspector_(world), panel_(inspector_) {}

DebugView::~DebugView() = default;

void DebugView::Toggle() {
  if (open_) {
    open_ = false;
    // Reset so that events arriving between a reopening and its first Draw are not judged by the
    // old window: the default rectangle is empty and covers no point.
    input_ = {};
    return;
  }
  if (!imgui_) {
    try {
      imgui_ = std::make_unique<ImGuiLayer>(window_.Handle());
      lines_ = std::make_unique<GlLineBatch>(window_.Dialect());
    } catch (const std::exception& error) {
      // The line batch may throw after ImGui has started. Dropping ImGui keeps the null test above
      // meaning that both exist, and lets the next toggle try again.
      imgui_.reset();
      Log::Warning("The debug view cannot open: {}", error.what());
      return;
    }
  }
  open_ = true;
}

bool DebugView::Handle(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == kToggleKey) {
    if (event.key.repeat == 0) {
      Toggle();
    }
    return true;
  }
  if (!open_) {
    return false;
  }
  imgui_->Process(event);
  return CapturesEvent(event, input_);
}

void DebugView::Draw() {
  if (!open_) {
    return;
  }
  // Cleared even with gizmos switched off, so the line count falls to 0.
  gizmos_.Clear();
  if (showGizmos_) {
    DrawGizmos();
  }
  imgui_->BeginFrame();
  panel_.Draw(showGizmos_, gizmos_.Lines().size());
  input_ = {imgui_->WantsPointer(), imgui_->WantsKeys(), imgui_->PopupOpen(),
            panel_.WindowMin(),     panel_.WindowMax(),  imgui_->ScreenSize()};
  imgui_->EndFrame();
}

void DebugView::DrawGizmos() {
  world_.DrawGizmos(gizmos_);
  const Camera* camera = Camera::Main();
  if (!camera) {
    return;
  }
  lines_->Clear();
  for (const GizmoLine& line : gizmos_.Lines()) {
    lines_->Add(line.from, line.to, line.color);
  }
  lines_->Draw(camera->ViewProjectionMatrix());
}

}  // namespace bonk
