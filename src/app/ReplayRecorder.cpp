/*
 * Collects the header, input events and periodic hashes of a run in memory and writes them out in
 * one go in Finish. Listen must come before the first tick, or the events polled before it are
 * missing.
 */
#include "app/ReplayRecorder.h"

#include <fmt/format.h>

#include <utility>

#include "app/BuildVersion.h"
#include "app/ReplayError.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace bonk {

ReplayRecorder::ReplayRecorder(std::filesystem::path file, const AppOptions& options,
                               bool freshSave)
    : file_(std::move(file)), out_(file_, std::ios::binary | std::ios::trunc) {
  if (!out_) {
    throw ReplayError(ReplayError::Kind::Unreadable,
                      fmt::format("cannot write the replay file {}", file_.string()));
  }
  replay_.version = std::string(BuildVersion());
  replay_.scene = options.scene.string();
  replay_.seed = options.seed;
  replay_.dt = options.dt;
  replay_.freshSave = freshSave;
}

void ReplayRecorder::Listen(InputSystem& input) {
  // The observer holds this object's address, so the recorder must stay where it is while the
  // input system polls.
  input.SetPollObserver([this](long frame, std::span<const InputEvent> events) {
    for (const InputEvent& event : events) {
      replay_.events.push_back({frame, event});
    }
  });
}

void ReplayRecorder::AfterTick(const World& world) {
  // A run of 150 frames gets checks at 60 and 120; the end is covered by the final hash.
  if (world.FrameCount() % kReplayCheckFrames == 0) {
    replay_.checks.push_back({world.FrameCount(), HashWorldState(world)});
  }
}

void ReplayRecorder::Finish(long frames, std::uint64_t hash) {
  replay_.frames = frames;
  replay_.hash = hash;
  WriteReplay(out_, replay_);
  out_.close();
  // Tested after close, since buffered text may fail to reach the disk only then.
  if (!out_) {
    throw ReplayError(ReplayError::Kind::Unreadable,
                      fmt::format("cannot write the replay file {}", file_.string()));
  }
}

}  // namespace bonk
