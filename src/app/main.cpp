// The Bonk Arena program: for now the headless runner of a scene.
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
  const bonk::ParsedCommandLine parsed = bonk::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    return parsed.exitCode;
  }
  return bonk::RunHeadless(*parsed.options);
}
