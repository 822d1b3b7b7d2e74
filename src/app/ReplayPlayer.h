// Plays a replay file back headless: the recorded scene, seed and frame time for the recorded
// number of frames, with the recorded input events as the only input, then says whether the
// world ended in the state the recording did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "app/AppOptions.h"
#include "app/ReplayFile.h"
#include "app/ScratchFolder.h"

namespace bonk {

class InputSystem;
class World;

class ReplayPlayer {
 public:
  // Reads the file named by --replay. Throws ReplayError when it cannot be used, including
  // when its scene is not found.
  explicit ReplayPlayer(const AppOptions& commandLine);

  // The run to repeat: the recording's scene (or --scene), seed and frame time, with a scratch
  // saved game unless --data-dir was given.
  const AppOptions& Options() const { return options_; }
  long Frames() const { return replay_.frames; }

  // Warns when the saved game at the start differs from the recording's in being fresh.
  void CheckStart(bool freshSave, std::ostream& err) const;
  // Makes the recorded events this input system's only input.
  void Feed(InputSystem& input) const;
  // Called after every tick: compares the state with the recording's where it has a hash.
  void AfterTick(const World& world);
  // Prints one line on whether the end state matched; 0 when it did, 1 when not.
  int Report(std::uint64_t hash, std::ostream& out, std::ostream& err) const;

 private:
  ReplayFile replay_;
  AppOptions options_;
  std::optional<ScratchFolder> scratch_;
  std::size_t nextCheck_ = 0;
  // The first frame whose state differed from the recording's, with the hashes.
  std::optional<ReplayCheck> firstDifference_;
  std::uint64_t recordedAtDifference_ = 0;
};

}  // namespace bonk
