// Parses the command line. Usage errors print one clear line and give exit code 2.
#pragma once

#include <optional>

#include "app/AppOptions.h"

namespace bonk {

inline constexpr int kUsageError = 2;

struct ParsedCommandLine {
  std::optional<AppOptions> options;  // empty: exit with exitCode (help or a usage error)
  int exitCode = 0;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

}  // namespace bonk
