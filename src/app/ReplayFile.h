// A recorded headless run: what it needs to run again the same way (build version, scene,
// seed, frame time, how many frames, whether the saved game was fresh), every input event
// with the frame it arrived in, the state hash every so often along the way, and the one the
// run ended with. The text format is described in docs/replay-format.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace bonk {

struct ReplayEvent {
  // The world frame the event was polled for (the first tick is frame 1).
  long frame = 1;
  InputEvent event;
};

// The world's state hash at the end of a frame. A bot run ends on the fresh start of the next
// level, which hides most of what happened before; these show where a replay went astray.
struct ReplayCheck {
  long frame = 1;
  std::uint64_t hash = 0;
};

struct ReplayFile {
  std::string version;
  std::string scene;
  std::uint64_t seed = 1;
  float dt = 0.0166f;
  bool freshSave = true;
  long frames = 0;
  std::uint64_t hash = 0;
  std::vector<ReplayEvent> events;
  std::vector<ReplayCheck> checks;
};

// Reads a replay. A file from a build other than expectedVersion is refused before anything
// after its version line is read. Throws ReplayError naming the file and the line.
ReplayFile ReadReplay(std::istream& in, std::string_view fileName,
                      std::string_view expectedVersion);
ReplayFile ReadReplayFile(const std::filesystem::path& file, std::string_view expectedVersion);

void WriteReplay(std::ostream& out, const ReplayFile& replay);

}  // namespace bonk
