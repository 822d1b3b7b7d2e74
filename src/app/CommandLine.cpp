/*
 * Declares the options to CLI11, lets it check single values and exclusions, then applies by hand
 * the rules that depend on the chosen mode. The order of those later steps matters: scene
 * validation and replay return before the window size and scene checks, which the other modes must
 * pass. The options are filled in only on success, so an empty result tells the caller to stop
 * with exitCode.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>

namespace bonk {
namespace {

// "540x960" into the options; false for anything else or a side outside 16 to 8192.
bool ParseWindowSize(const std::string& text, AppOptions& options) {
  std::smatch match;
  // Limiting each side to four digits keeps std::stoi from overflowing. The pattern still lets
  // 15x960 or 540x9999 through, which the range test then refuses; the options stay untouched on
  // failure.
  if (!std::regex_match(text, match, std::regex(R"((\d{2,4})x(\d{2,4}))"))) {
    return false;
  }
  const int width = std::stoi(match[1]);
  const int height = std::stoi(match[2]);
  if (width < 16 || height < 16 || width > 8192 || height > 8192) {
    return false;
  }
  options.windowWidth = width;
  options.windowHeight = height;
  return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  AppOptions options;
  // Path options are read into local strings and copied over when not empty, so an omitted one
  // leaves the default in AppOptions.
  std::string dataDir;
  CLI::App app{"Bonk Arena"};
  app.add_flag("--headless", options.headless, "Run without a window");
  app.add_option("--scene", options.scene, "Scene file to load")->check(CLI::ExistingFile);
  app.add_option("--frames", options.frames, "Number of frames to run")->check(CLI::PositiveNumber);
  app.add_option("--dt", options.dt, "Frame time in seconds")->check(CLI::Range(0.0001f, 0.1f));
  app.add_option("--seed", options.seed, "Seed of the shared random generator");
  app.add_option("--data-dir", dataDir,
                 "Folder of the saved game (default: the user's data folder)");
  app.add_flag("--quiet", options.quiet, "Print only the summary");
  std::string validateScene;
  app.add_option("--validate-scene", validateScene,
                 "Check a scene file's data and validation hooks, print each problem and exit")
      ->check(CLI::ExistingFile);
  std::string screenshot;
  app.add_option("--screenshot", screenshot,
                 "Run headless, draw the last frame offscreen and write it to this PNG file");
  app.add_flag("--autoplay", options.autoplay,
               "Let a bot play through the pointer and joystick, headless or for a --screenshot");
  app.add_option("--levels", options.levels, "Levels the bot finishes before it stops (default 1)")
      ->check(CLI::Range(1, 10000));
  std::string record;
  app.add_option("--record", record,
                 "Run headless and write the seed, frame time, scene and every input event to "
                 "this replay file")
      ->excludes("--screenshot");
  std::string replay;
  app.add_option("--replay", replay,
                 "Play a replay file back headless with no other input, then say whether it "
                 "went as recorded (exit code 0) or not (1); a damaged file or one from another "
                 "build is refused (2). It uses a scratch saved game unless --data-dir is given: "
                 "the saved game at the start must match the recording's for the same result")
      ->check(CLI::ExistingFile)
      ->excludes("--record")
      ->excludes("--autoplay")
      ->excludes("--seed")
      ->excludes("--dt")
      ->excludes("--frames")
      ->excludes("--screenshot");
  std::string windowSize;
  app.add_option("--window", windowSize, "Window or picture size in pixels (default 540x960)");

  ParsedCommandLine parsed;
  try {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for help
    // would be reported as a usage error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return parsed;
  } catch (const CLI::ParseError& error) {
    std::cerr << "bonk-arena: " << error.what() << " (see --help)\n";
    parsed.exitCode = kUsageError;
    return parsed;
  }
  if (!dataDir.empty()) {
    options.dataDir = dataDir;
  }
  // Validation needs no --scene, and the remaining mode options are not carried over.
  if (!validateScene.empty()) {
    options.validateScene = validateScene;
    parsed.options = options;
    return parsed;
  }
  // The value of frames cannot tell a default from a number the user typed. The autoplay frame cap
  // and the window loop both depend on the difference.
  options.framesGiven = app.count("--frames") > 0;
  if (!screenshot.empty()) {
    options.screenshot = screenshot;
  }
  // Recording forces headless but goes on to the checks below, so it still needs a scene.
  if (!record.empty()) {
    options.record = record;
    options.headless = true;
  }
  if (!replay.empty()) {
    options.replay = replay;
    options.headless = true;
    // The recording names its scene.
    parsed.options = options;
    return parsed;
  }
  if (!windowSize.empty() && !ParseWindowSize(windowSize, options)) {
    std::cerr << "bonk-arena: --window wants WIDTHxHEIGHT from 16 to 8192, such as 540x960, not \""
              << windowSize << "\"\n";
    parsed.exitCode = kUsageError;
    return parsed;
  }
  // Checked here rather than marked as required in CLI11, which would also reject --validate-scene
  // and --replay runs that name no scene.
  if (options.scene.empty()) {
    std::cerr << "bonk-arena: --scene FILE is required (see --help)\n";
    parsed.exitCode = kUsageError;
    return parsed;
  }
  parsed.options = options;
  return parsed;
}

}  // namespace bonk
