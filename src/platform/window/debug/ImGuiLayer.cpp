/*
 * Owns the ImGui context and its two backends for one window. A frame runs as Process for the
 * incoming events, BeginFrame, the widgets drawn by other code, then EndFrame. The remaining
 * methods read state that ImGui keeps in its global context, so they are valid while this object
 * lives.
 */
#include "platform/window/debug/ImGuiLayer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "platform/render/Screen.h"
#include "platform/window/WindowError.h"

namespace bonk {

ImGuiLayer::ImGuiLayer(SDL_Window* window) {
  // Tested before anything is created, so this throw has nothing to undo. The later failures must
  // release what came before them themselves, since a destructor does not run for a constructor
  // that throws.
  if (!epoxy_is_desktop_gl()) {
    throw WindowError(WindowError::Kind::NoGl, "the debug view needs desktop OpenGL, not GLES");
  }
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // No imgui.ini left behind in the working folder.
  io.IniFilename = nullptr;
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext())) {
    ImGui::DestroyContext();
    throw WindowError(WindowError::Kind::NoGl, "ImGui's SDL backend did not start");
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    throw WindowError(WindowError::Kind::NoGl, "ImGui's OpenGL backend did not start");
  }
}

ImGuiLayer::~ImGuiLayer() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::Process(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Offscreen drawing uses a small hidden window; the picture's size is the screen's.
  ImGuiIO& io = ImGui::GetIO();
  // The SDL backend has just written DisplaySize and this scale, and NewFrame reads them, so the
  // override must sit between the two. A 1920x1080 screen at scale 2 gives 960x540 points. The
  // test avoids dividing by zero.
  const ImVec2 scale = io.DisplayFramebufferScale;
  if (scale.x > 0.0f && scale.y > 0.0f) {
    io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()) / scale.x,
                            static_cast<float>(Screen::Height()) / scale.y);
  }
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiLayer::WantsPointer() const {
  return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::WantsKeys() const {
  return ImGui::GetIO().WantCaptureKeyboard;
}

bool ImGuiLayer::PopupOpen() const {
  // With these flags the name is ignored and a popup at any depth counts, including the list of an
  // open combo box.
  return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

glm::vec2 ImGuiLayer::ScreenSize() const {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  return {size.x, size.y};
}

}  // namespace bonk
