/*
 * Runs a scene with the OpenGL renderer, either for a fixed number of ticks into an offscreen
 * framebuffer or in a window paced by a real clock. Both paths set up video and the GL context,
 * then the screen size, the saved game, the world and its scene. They tear down in reverse: the
 * world lives in an inner block, so it is gone before the store closes and before the context is
 * destroyed. A failed scene reload reaches the frame loops through a shared flag, which ends them
 * and gives exit code 1.
 */
#include "app/DesktopRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AllComponents.h"
#include "app/AppSetup.h"
#include "app/AutoplayDriver.h"
#include "app/AutoplayReport.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Joystick.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsLog.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlError.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/PixelCapture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/window/AppLifecycle.h"
#include "platform/window/DesktopDevice.h"
#include "platform/window/FramePacer.h"
#include "platform/window/GlWindow.h"
#include "platform/window/JoystickOverlay.h"
#include "platform/window/SdlAudioBackend.h"
#include "platform/window/SdlInputSource.h"
#include "platform/window/SdlSubsystem.h"
#include "platform/window/StatsOverlay.h"
#include "platform/window/ToastBoard.h"
#include "platform/window/ToastOverlay.h"
#include "platform/window/UiOverlay.h"
#include "platform/window/WindowError.h"
#include "platform/window/debug/DebugView.h"

namespace bonk {
namespace {

constexpr int kRuntimeError = 1;

// The log is routed first, so lines the store writes while opening already go to the engine log.
// On false the runners return before any world exists.
bool OpenPreferences(const AppOptions& options) {
  RoutePrefsLog();
  try {
    Prefs::Open(PreferenceFile(options));
    return true;
  } catch (const std::exception& error) {
    std::cerr << "bonk-arena: cannot open the saved game: " << error.what() << "\n";
    return false;
  }
}

// Loads the scene into the world, as the headless runner does; false after printing why.
bool LoadScene(World& world, const AppOptions& options, bool& reloadFailed) {
  // Seeding comes before loading, so random numbers drawn while the scene loads follow from the
  // seed too.
  Random::InitState(options.seed);
  AddAssetRoots();
  ComponentRegistry& registry = ComponentRegistry::Default();
  RegisterAllComponents(registry);
  // Serves later reloads, whose errors only set the flag for the frame loop to see. The flag is
  // captured by reference, so the caller's variable must stay alive while the world ticks.
  InstallSceneLoader(world, SceneList{{0, options.scene}}, registry,
                     [&reloadFailed](const SceneError&) { reloadFailed = true; });
  try {
    // The first load is made directly so that its error can be printed here. Index 0 matches the
    // single entry of the scene list above.
    LoadSceneFile(world, options.scene, registry);
    world.SetActiveSceneIndex(0);
    return true;
  } catch (const SceneError& error) {
    std::cerr << "bonk-arena: " << error.what() << "\n";
    return false;
  }
}

// These overlays appear in pictures and in the window alike; toasts and stats are added by
// RunWindowed alone.
void AddOverlays(GlRenderer& renderer, World& world) {
  renderer.AddOverlay(std::make_unique<UiOverlay>(world));
  renderer.AddOverlay(std::make_unique<JoystickOverlay>(world));
}

// Puts the headless services back when the desktop ones go out of use.
struct DesktopServices {
  DesktopServices() = default;
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;
  // In RunWindowed this object is declared before the world, so the world is destroyed first and
  // its components do not outlive the desktop services. It runs when the scene failed to load as
  // well.
  ~DesktopServices() {
    Device::SetCurrent(nullptr);
    AudioBackend::SetCurrent(nullptr);
  }
};

// The joysticks decide which keys steer: the arrows, and W, A, S, D when one asks for them.
void CopySteeringKeys(World& world, SdlInputSource& input) {
  const InputSystem* system = world.FindSystem<InputSystem>();
  if (!system) {
    return;
  }
  bool arrows = false;
  bool letters = false;
  const std::vector<Joystick*> sticks = system->Joysticks();
  for (const Joystick* stick : sticks) {
    arrows = arrows || stick->arrowKeys;
    letters = letters || stick->wasdKeys;
  }
  // With no joystick in the scene the arrows stay on and the letters off. A single stick with only
  // wasdKeys set turns the arrows off.
  input.SetSteeringKeys(sticks.empty() || arrows, letters);
}

// Holds references to objects that RunWindowed and the world own, so all of them must outlive the
// loop.
class WindowLoop {
 public:
  WindowLoop(GlWindow& window, World& world, SdlInputSource& input, SdlAudioBackend& audio,
             StatsOverlay& stats)
      : window_(window), world_(world), input_(input), audio_(audio), stats_(stats) {}

  // Runs until the window closes, the frame limit is reached or a scene reload fails.
  int Run(const AppOptions& options, const bool& reloadFailed) {
    // Counts ticked frames; passes spent minimised do not use up the --frames limit.
    long frames = 0;
    while (!quit_ && !reloadFailed && (!options.framesGiven || frames < options.frames)) {
      PumpEvents();
      // Given a null event, SDL leaves what arrived in the queue, so the next PumpEvents still
      // handles the restore. The 100 ms limit keeps the loop from spinning or blocking for good.
      if (lifecycle_.Paused()) {
        // Minimised: nothing to draw, and the game stands still until it comes back.
        SDL_WaitEventTimeout(nullptr, 100);
        // Keeps the time spent minimised out of the next frame's dt.
        pacer_.Restart();
        continue;
      }
      const float dt = pacer_.NextFrame();
      stats_.Record(dt);
      // Repeated before each tick, so joysticks that appear or change after a reload are taken
      // into account.
      CopySteeringKeys(world_, input_);
      world_.Tick(dt);
      // The scene is drawn inside Tick, so the debug view goes on top of it and has to come before
      // the swap.
      debug_.Draw();
      window_.Swap();
      pacer_.WaitForFrameEnd();
      ++frames;
    }
    // Hook errors give exit code 1 even when the window was closed normally.
    return reloadFailed || world_.HookErrorCount() > 0 ? kRuntimeError : 0;
  }

 private:
  // The order decides who sees an event. The debug view comes first and can swallow it; the hot
  // keys and resizing act without consuming it; the lifecycle gets what the input source did not
  // take.
  void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (debug_.Handle(event)) {
        continue;
      }
      // Skipping key repeats means holding F11 or F2 down toggles once.
      if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        if (event.key.keysym.sym == SDLK_F11) {
          window_.ToggleFullscreen();
        } else if (event.key.keysym.sym == SDLK_F2) {
          stats_.Toggle();
        }
      }
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Resize();
      }
      if (input_.Handle(event)) {
        continue;
      }
      const AppLifecycle::Reaction reaction = lifecycle_.Handle(event);
      if (reaction.save && Prefs::IsOpen()) {
        Prefs::Save();
      }
      if (reaction.pauseChanged) {
        audio_.SetPaused(lifecycle_.Paused());
      }
      // Once set, quit_ stays set, so later events in the same pass cannot cancel it.
      quit_ = quit_ || reaction.quit;
    }
  }

  // Screen works in drawable pixels, while SDL reports the mouse in window coordinates. On
  // high-density displays the two differ, hence the ratio passed to the input source.
  void Resize() {
    const glm::ivec2 size = window_.DrawableSize();
    Screen::SetSize(size.x, size.y);
    input_.SetScreen(size.y, window_.PixelsPerPoint());
  }

  GlWindow& window_;
  World& world_;
  SdlInputSource& input_;
  SdlAudioBackend& audio_;
  StatsOverlay& stats_;
  // Built from window_ and world_, so it must stay declared after them: members are initialised in
  // declaration order.
  DebugView debug_{window_, world_};
  AppLifecycle lifecycle_;
  FramePacer pacer_;
  bool quit_ = false;
};

// One variable that is set and not empty is enough. Naming an SDL driver also counts, and
// RunWindowed still asks SDL afterwards whether that driver has a display.
bool EnvironmentNamesDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      return true;
    }
  }
  return false;
}

// extra is appended right after the hash, so the caller supplies its own leading space. The hash
// is padded to 16 hex digits.
void PrintSummary(const World& world, int frames, double wallSeconds, std::string_view extra) {
  std::cout << fmt::format(
      "frames={} simulated={:.2f}s wall={:.3f}s objects={} routines={} hook_errors={} "
      "hash={:016x}{}\n",
      frames, world.ElapsedTime(), wallSeconds, world.Objects().size(), world.RunningRoutineCount(),
      world.HookErrorCount(), HashWorldState(world), extra);
}

// Ticks the scene the asked number of frames, the bot playing if there is one, draws the
// last frame and writes it out; the summary line follows, as the headless runner prints it.
int DrawLastFrame(World& world, const AppOptions& options, const bool& reloadFailed,
                  GlFramebuffer& target, const AutoplayDriver* bot) {
  GlRenderer& renderer = world.GetSystem<GlRenderer>();
  AddOverlays(renderer, world);
  // Bound before the ticks, because the last tick draws and the pixels are read back afterwards.
  target.Bind();
  const auto start = std::chrono::steady_clock::now();
  int frames = 0;
  // With frames at 3, drawing is off for the first two ticks and on for the third. The bot does
  // not end this loop when it reaches its levels; the frame count does.
  while (frames < options.frames && !reloadFailed) {
    // Only the last frame is drawn; the ones before it are pure simulation.
    renderer.SetEnabled(frames + 1 == options.frames);
    world.Tick(options.dt);
    ++frames;
  }
  WritePng(*options.screenshot, ReadPixels(options.windowWidth, options.windowHeight));
  // Taken after the picture is written, so the wall time includes the readback and the PNG as well
  // as the ticks.
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  Prefs::Save();
  if (bot) {
    for (const AutoplayLevelResult& level : bot->Finished()) {
      std::cout << FormatAutoplayLevel(level) << "\n";
    }
  }
  PrintSummary(world, frames, wall.count(),
               fmt::format(" picture={}", options.screenshot->string()));
  return reloadFailed || world.HookErrorCount() > 0 ? kRuntimeError : 0;
}

}  // namespace

int RunScreenshot(const AppOptions& options) {
  Log::SetConsoleEnabled(!options.quiet);
  // SDL picks its video driver when the subsystem starts, so the preference has to be set before
  // that.
  SdlSubsystem::PreferOffscreenVideo();
  // Optionals let these be built inside the try block and live on after it. They are destroyed in
  // reverse order: framebuffer, context, then SDL.
  std::optional<SdlSubsystem> video;
  std::optional<GlWindow> context;
  std::optional<GlFramebuffer> target;
  try {
    video.emplace(SDL_INIT_VIDEO);
    // The small window only provides a GL context; the picture gets its size from the framebuffer.
    context.emplace(WindowSettings{"Bonk Arena", 16, 16, false});
    target.emplace(options.windowWidth, options.windowHeight);
  } catch (const std::exception& error) {
    std::cerr << "bonk-arena: cannot draw a picture here: " << error.what() << "\n";
    return kRuntimeError;
  }
  Log::Info("Drawing offscreen: {}", context->Describe());
  Screen::SetSize(options.windowWidth, options.windowHeight);
  if (!OpenPreferences(options)) {
    return kRuntimeError;
  }
  // Starts as a failure, so a scene that does not load or an exception while drawing gives exit
  // code 1 without further code.
  int result = kRuntimeError;
  {
    World world;
    // With --autoplay the bot has the pointer from the first frame on, as when headless.
    const AutoplayDriver* bot =
        options.autoplay ? &world.GetSystem<InputSystem>().UseSource<AutoplayDriver>() : nullptr;
    bool reloadFailed = false;
    if (LoadScene(world, options, reloadFailed)) {
      try {
        result = DrawLastFrame(world, options, reloadFailed, *target, bot);
      } catch (const std::exception& error) {
        std::cerr << "bonk-arena: " << error.what() << "\n";
      }
    }
  }
  Prefs::Close();
  return result;
}

int RunWindowed(const AppOptions& options) {
  Log::SetConsoleEnabled(!options.quiet);
  std::optional<SdlSubsystem> video;
  std::optional<GlWindow> window;
  try {
    // Probing for a display that is not there makes the display libraries print their own
    // complaints; without one named at all, say so once and stop.
    if (!EnvironmentNamesDisplay()) {
      throw WindowError(WindowError::Kind::NoDisplay, "neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    video.emplace(SDL_INIT_VIDEO);
    // SDL can start its video subsystem on a driver that shows nothing, so a successful start
    // alone does not prove there is a display.
    if (!SdlSubsystem::VideoHasDisplay()) {
      throw WindowError(WindowError::Kind::NoDisplay,
                        fmt::format("SDL found only its {} driver", SDL_GetCurrentVideoDriver()));
    }
    window.emplace(WindowSettings{"Bonk Arena", options.windowWidth, options.windowHeight, true});
  } catch (const WindowError& error) {
    if (error.kind() == WindowError::Kind::NoDisplay) {
      std::cerr << "bonk-arena: no display to open a window on (" << error.what()
                << "); run it with --headless, or --screenshot FILE for a picture\n";
      return kNoDisplay;
    }
    std::cerr << "bonk-arena: " << error.what() << "\n";
    return kRuntimeError;
  }
  Log::Info("Window: {} through SDL's {} driver", window->Describe(), SDL_GetCurrentVideoDriver());
  const glm::ivec2 size = window->DrawableSize();
  Screen::SetSize(size.x, size.y);
  if (!OpenPreferences(options)) {
    return kRuntimeError;
  }
  int result = kRuntimeError;
  {
    const DesktopServices services;
    // The device and the toast overlay both hold the board. Shared ownership keeps it alive until
    // the last of them is gone, whichever that is.
    const auto toasts = std::make_shared<ToastBoard>();
    Device::SetCurrent(std::make_unique<DesktopDevice>(toasts));
    // The cast holds because the backend installed in this very statement is an SdlAudioBackend.
    auto& audio = static_cast<SdlAudioBackend&>(
        AudioBackend::SetCurrent(std::make_unique<SdlAudioBackend>()));
    World world;
    bool reloadFailed = false;
    if (LoadScene(world, options, reloadFailed)) {
      try {
        auto& input = world.GetSystem<InputSystem>().UseSource<SdlInputSource>();
        input.SetScreen(size.y, window->PixelsPerPoint());
        GlRenderer& renderer = world.GetSystem<GlRenderer>();
        AddOverlays(renderer, world);
        renderer.AddOverlay(std::make_unique<ToastOverlay>(toasts));
        auto stats = std::make_unique<StatsOverlay>(renderer);
        // Taken before the pointer is moved into the renderer. The move passes on ownership but
        // leaves the object in place, so the reference stays valid for the loop.
        StatsOverlay& statsRef = *stats;
        renderer.AddOverlay(std::move(stats));
        result = WindowLoop(*window, world, input, audio, statsRef).Run(options, reloadFailed);
      } catch (const GlError& error) {
        std::cerr << "bonk-arena: " << error.what() << "\n";
      }
    }
    // Saves while the world still exists, and also after a failed load or a GL error.
    Prefs::Save();
  }
  Prefs::Close();
  return result;
}

}  // namespace bonk
