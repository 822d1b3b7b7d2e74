// Writes down a headless run as it happens: every event the input source delivers, frame by
// frame, the world's state hash once a second of frames, and at the end the run's length and
// final state hash, into a replay file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/AppOptions.h"
#include "app/ReplayFile.h"

namespace bonk {

class InputSystem;
class World;

// Frames between two state hashes in a replay file.
inline constexpr long kReplayCheckFrames = 60;

class ReplayRecorder {
 public:
  // freshSave: the run started without a saved game of its own. The file is created at once,
  // so a path that cannot be written fails before the run rather than after it; throws
  // ReplayError then.
  ReplayRecorder(std::filesystem::path file, const AppOptions& options, bool freshSave);

  // Records what this input system's source delivers from now on. The recorder must outlive
  // the input system.
  void Listen(InputSystem& input);
  // Called after every tick.
  void AfterTick(const World& world);

  // Writes the file; throws ReplayError when it cannot.
  void Finish(long frames, std::uint64_t hash);

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  ReplayFile replay_;
};

}  // namespace bonk
