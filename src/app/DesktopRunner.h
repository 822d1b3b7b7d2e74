// The program with drawing: the game in a window with a real clock, and pictures of a scene
// ticked headless with a fixed frame time and drawn offscreen, with no display needed.
#pragma once

#include "app/AppOptions.h"

namespace bonk {

// The window could not open because there is no display; the line printed says to run
// headless instead.
inline constexpr int kNoDisplay = 3;

// Ticks the scene options.frames times like the headless runner (with the bot playing under
// --autoplay), draws the last frame at the --window size and writes it to
// options.screenshot, then prints the headless summary line.
int RunScreenshot(const AppOptions& options);
// Opens the window and runs the scene until the window closes (or for --frames frames).
int RunWindowed(const AppOptions& options);

}  // namespace bonk
