/*
 * Makes the options for a repeat run from a recording, feeds the recorded events to the input
 * system and compares hashes. RunHeadless takes the options first, calls CheckStart and Feed
 * before the first tick, AfterTick after each one, and Report once with the final hash. The
 * position in the list of checks and the first difference carry over from tick to tick.
 */
#include "app/ReplayPlayer.h"

#include <fmt/format.h>

#include <ostream>

#include "app/BuildVersion.h"
#include "app/ReplayError.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace bonk {
namespace {

constexpr int kMismatch = 1;

}  // namespace

ReplayPlayer::ReplayPlayer(const AppOptions& commandLine)
    : replay_(ReadReplayFile(*commandLine.replay, BuildVersion())), options_(commandLine) {
  // The command line is the base; seed, frame time and length from the recording replace its own.
  // Clearing record also keeps RunHeadless from making a recorder.
  options_.headless = true;
  options_.autoplay = false;
  options_.record.reset();
  options_.seed = replay_.seed;
  options_.dt = replay_.dt;
  options_.frames = static_cast<int>(replay_.frames);
  if (commandLine.scene.empty()) {
    options_.scene = replay_.scene;
  }
  if (!std::filesystem::is_regular_file(options_.scene)) {
    throw ReplayError(ReplayError::Kind::Unreadable,
                      fmt::format("{}: its scene {} is not there; name it with --scene FILE",
                                  commandLine.replay->string(), options_.scene.string()));
  }
  // A new scratch folder holds no saved game, so without --data-dir the replay starts fresh.
  if (!options_.dataDir) {
    scratch_.emplace();
    options_.dataDir = scratch_->Path();
  }
}

void ReplayPlayer::CheckStart(bool freshSave, std::ostream& err) const {
  if (freshSave == replay_.freshSave) {
    return;
  }
  err << fmt::format(
      "bonk-arena: warning: the recording started from {} saved game and this replay from {}; "
      "the result may differ\n",
      replay_.freshSave ? "a fresh" : "an existing", freshSave ? "a fresh one" : "an existing one");
}

void ReplayPlayer::Feed(InputSystem& input) const {
  ScriptedInput& script = input.UseSource<ScriptedInput>();
  for (const ReplayEvent& event : replay_.events) {
    script.Schedule(event.frame, event.event);
  }
}

void ReplayPlayer::AfterTick(const World& world) {
  const std::vector<ReplayCheck>& checks = replay_.checks;
  // Checks are in frame order, so one index is enough. With checks at 60 and 120, frames 61 to 119
  // return below without hashing the world.
  while (nextCheck_ < checks.size() && checks[nextCheck_].frame < world.FrameCount()) {
    ++nextCheck_;
  }
  if (nextCheck_ == checks.size() || checks[nextCheck_].frame != world.FrameCount()) {
    return;
  }
  const ReplayCheck& recorded = checks[nextCheck_++];
  const std::uint64_t hash = HashWorldState(world);
  // Only the first difference is kept, as later ones may simply follow from it.
  if (hash != recorded.hash && !firstDifference_) {
    firstDifference_ = ReplayCheck{recorded.frame, hash};
    recordedAtDifference_ = recorded.hash;
  }
}

int ReplayPlayer::Report(std::uint64_t hash, std::ostream& out, std::ostream& err) const {
  // An equal final hash is not enough: a difference at an earlier check also counts as a mismatch.
  if (hash == replay_.hash && !firstDifference_) {
    out << fmt::format("replay matched: hash={:016x}\n", hash);
    return 0;
  }
  const std::string astray =
      firstDifference_
          ? fmt::format("it left the recording at frame {} (hash={:016x}, recorded {:016x}) and ",
                        firstDifference_->frame, firstDifference_->hash, recordedAtDifference_)
          : std::string("it ");
  err << fmt::format(
      "bonk-arena: replay {} did not match: {}ended with hash={:016x}, the recording with "
      "hash={:016x}\n",
      options_.replay->string(), astray, hash, replay_.hash);
  return kMismatch;
}

}  // namespace bonk
