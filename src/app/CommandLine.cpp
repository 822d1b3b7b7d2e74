#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace bonk {

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
  AppOptions options;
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

  ParsedCommandLine parsed;
  try {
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
  if (!options.headless) {
    std::cerr << "bonk-arena: this build has no window yet; run it with --headless\n";
    parsed.exitCode = kUsageError;
    return parsed;
  }
  if (options.scene.empty()) {
    std::cerr << "bonk-arena: --scene FILE is required in headless mode (see --help)\n";
    parsed.exitCode = kUsageError;
    return parsed;
  }
  parsed.options = options;
  return parsed;
}

}  // namespace bonk
