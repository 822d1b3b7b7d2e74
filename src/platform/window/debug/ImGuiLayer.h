// Dear ImGui on the window: its context with the SDL and OpenGL 3 backends, fed the window's
// events and drawn over the frame. Made when the debug view first opens, so a game that
// never opens it pays nothing.
#pragma once

#include <SDL2/SDL.h>

#include <glm/vec2.hpp>

namespace bonk {

class ImGuiLayer {
 public:
  // Needs the window's desktop GL context current; throws WindowError on a GLES context,
  // which the library's GL backend is not built for.
  explicit ImGuiLayer(SDL_Window* window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void Process(const SDL_Event& event);
  // The windows cover the whole drawing, as the game's screen size gives it.
  void BeginFrame();
  void EndFrame();

  // Whether the pointer or the keys belong to ImGui's windows since the last frame.
  bool WantsPointer() const;
  bool WantsKeys() const;
  bool PopupOpen() const;
  // The size ImGui lays its windows out in, in window points.
  glm::vec2 ScreenSize() const;
};

}  // namespace bonk
