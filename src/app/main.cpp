// The Bonk Arena program: the game in a window, the headless runner of a scene, pictures of a
// scene drawn offscreen, and the scene checker.
#include <iostream>

#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/ValidateScene.h"
#include "platform/core/LargePageHeap.h"

int main(int argc, char** argv) {
  bonk::UseLargePagesForHeap();
  const bonk::ParsedCommandLine parsed = bonk::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    return parsed.exitCode;
  }
  if (parsed.options->validateScene) {
    return bonk::ValidateSceneFile(*parsed.options->validateScene, std::cout);
  }
  if (parsed.options->screenshot) {
    return bonk::RunScreenshot(*parsed.options);
  }
  if (parsed.options->headless) {
    return bonk::RunHeadless(*parsed.options);
  }
  return bonk::RunWindowed(*parsed.options);
}
