// An SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 where desktop GL is missing),
// its GL functions loaded through libepoxy. Portrait by default, resizable, with a full-screen
// switch.
#pragma once

#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <string>

#include "platform/render/gl/GlProgram.h"
#include "platform/window/FrameThrottle.h"

namespace bonk {

struct WindowSettings {
  std::string title = "Bonk Arena";
  int width = 540;
  int height = 960;
  // A hidden window only carries the context for offscreen drawing.
  bool visible = true;
};

class GlWindow {
 public:
  // Throws WindowError: NoDisplay when no window can open, NoGl when neither GL 3.3 nor
  // GLES 3.0 is there. Needs the video subsystem started.
  explicit GlWindow(const WindowSettings& settings);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  // Shows the frame drawn; returns once the frame before it is done.
  void Swap();
  // The size in pixels that drawing covers (larger than the window size on dense screens).
  glm::ivec2 DrawableSize() const;
  // Window coordinates (events) to drawable pixels.
  glm::vec2 PixelsPerPoint() const;
  void ToggleFullscreen();
  bool IsFullscreen() const;
  GlslDialect Dialect() const { return dialect_; }
  // "4.5 (Core Profile) Mesa 22.3.6 on llvmpipe ...", for the log.
  std::string Describe() const;

 private:
  bool CreateContext(int profile, int major, int minor);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GlslDialect dialect_ = GlslDialect::Desktop330;
  FrameThrottle throttle_;
};

}  // namespace bonk
