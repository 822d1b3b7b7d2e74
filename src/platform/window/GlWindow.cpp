/*
 * Opens an SDL window with a GL context, preferring desktop GL 3.3 and falling back to GL ES 3.0,
 * and records the matching shader dialect. If neither can be had, the constructor throws. Swap
 * shows a frame and then lets the throttle hold back the program, and the size queries never give
 * less than one pixel.
 */
#include "platform/window/GlWindow.h"

#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <link.h>

#include <glm/common.hpp>
#include <string_view>

#include "platform/window/WindowError.h"

namespace bonk {
namespace {

// Keeps the GL driver modules loaded until the process ends. Mesa's drivers leave an
// allocation behind when unloaded, which leak checkers then report against the program;
// the process is the driver's user to the end anyway.
void PinGlDrivers() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string_view::npos ||
            path.find("libgallium") != std::string_view::npos) {
          // RTLD_NOLOAD finds only modules already in memory, so nothing new is loaded;
          // RTLD_NODELETE then keeps them there. The handle is not needed afterwards.
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        // Zero tells dl_iterate_phdr to go on to the next module.
        return 0;
      },
      nullptr);
}

std::string GlString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "?";
}

}  // namespace

GlWindow::GlWindow(const WindowSettings& settings) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
  // SDL reads these attributes when it creates the window, so they are set first, from a clean
  // state.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
  if (!window_) {
    throw WindowError(WindowError::Kind::NoDisplay,
                      fmt::format("no window can open: {}", SDL_GetError()));
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  if (CreateContext(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3)) {
    dialect_ = GlslDialect::Desktop330;
  } else if (CreateContext(SDL_GL_CONTEXT_PROFILE_ES, 3, 0)) {
    dialect_ = GlslDialect::Es300;
  } else {
    // Copied before the window is destroyed, since later SDL calls may replace the error text. The
    // destructor does not run when a constructor throws, so the window is released here.
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw WindowError(WindowError::Kind::NoGl,
                      fmt::format("this machine offers neither OpenGL 3.3 nor OpenGL ES 3.0, "
                                  "which drawing needs ({})",
                                  reason));
  }
  // Has to follow context creation, which is what loads the driver modules.
  PinGlDrivers();
  // Vertical sync where the driver has it; the frame loop paces itself otherwise.
  SDL_GL_SetSwapInterval(1);
}

bool GlWindow::CreateContext(int profile, int major, int minor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    return false;
  }
  // A driver may hand out an older context than asked for.
  const int wanted = major * 10 + minor;
  const bool desktop = profile == SDL_GL_CONTEXT_PROFILE_CORE;
  // Versions are compared as major times ten plus minor, so 3.3 is 33. The kind is checked too, as
  // an ES context must not pass for a desktop one.
  if (epoxy_is_desktop_gl() != desktop || epoxy_gl_version() < wanted) {
    // The version is read while the context still exists, and stored as SDL's error so the
    // constructor can report it.
    SDL_SetError("the driver gave GL %s", GlString(GL_VERSION).c_str());
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    return false;
  }
  return true;
}

GlWindow::~GlWindow() {
  // Its fence belongs to the context.
  throttle_ = FrameThrottle{};
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

void GlWindow::Swap() {
  // The swap comes first so that the throttle's fence stands behind this frame's commands.
  SDL_GL_SwapWindow(window_);
  throttle_.FrameShown();
}

glm::ivec2 GlWindow::DrawableSize() const {
  glm::ivec2 size{1, 1};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return glm::max(size, glm::ivec2(1));
}

glm::vec2 GlWindow::PixelsPerPoint() const {
  glm::ivec2 points{1, 1};
  SDL_GetWindowSize(window_, &points.x, &points.y);
  // On a high-density display 800 pixels across 400 points give 2. Raising points to at least 1
  // avoids dividing by zero.
  return glm::vec2(DrawableSize()) / glm::vec2(glm::max(points, glm::ivec2(1)));
}

void GlWindow::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool GlWindow::IsFullscreen() const {
  // SDL's desktop fullscreen flag includes the plain fullscreen bit, so either mode counts.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string GlWindow::Describe() const {
  return fmt::format("GL {} on {}", GlString(GL_VERSION), GlString(GL_RENDERER));
}

}  // namespace bonk
