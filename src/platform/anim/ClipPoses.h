// One clip's channels sampled at the times its players ask for, kept and shared by every
// player of the clip in a world: players that run a clip from its start at the same pace meet
// the same times, so a crowd samples each time once. Also lists the nodes the clip moves, each
// with its channels, so that a player finds each bone once and poses it in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/RotationTrack.h"
#include "platform/anim/VectorTrack.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Model.h"

namespace bonk {

class ClipPoses {
 public:
  static constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);
  // Kept times per clip. Players start their clips from 0 at a steady pace, so the first
  // times kept are the ones met again; later ones are sampled by each player, not kept. A
  // looping clip never meets the same time twice in one run (the sums drift), so a walk
  // shares its times only as far as this reaches: about half a minute of frames.
  static constexpr std::size_t kMaxTimes = 2048;

  // A node the clip moves: its channels are slots first to first + count - 1.
  struct Node {
    std::string_view name;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  // One channel's value at a time as the transform keeps it: a translation or scale as x, y,
  // z, 0, a rotation normalised, as x, y, z, w. Nothing else, so that a crowd at many times
  // reads little.
  using Value = glm::vec4;

  // One player's samplers for one slot: they remember where that player was in the channel.
  struct Samplers {
    RotationTrack rotation;
    VectorTrack vector;
  };

  // The file holds the clip and is kept alive with it.
  ClipPoses(std::shared_ptr<const Model> file, const AnimationClip& clip);

  const AnimationClip& Clip() const { return *clip_; }
  const std::vector<Node>& Nodes() const { return nodes_; }
  // The index in Nodes() of the node of that name, or kNoNode.
  std::size_t FindNode(std::string_view name) const;
  std::size_t Slots() const { return slotChannel_.size(); }
  const AnimationChannel& Channel(std::size_t slot) const {
    return clip_->channels[slotChannel_[slot]];
  }
  // What the slot's channel moves, side by side for all slots.
  const ChannelTarget* Targets() const { return slotTarget_.data(); }
  // Every slot's value at a kept time, nodes in the order of Nodes(); null when the time is
  // not kept.
  const Value* Find(float time) const;
  // Room for every slot's value at a time not kept yet, to be filled by the caller with
  // Sample before the next call; null once kMaxTimes are kept.
  Value* Keep(float time);
  // One slot's value at time, through the caller's samplers for that slot.
  Value Sample(std::size_t slot, float time, Samplers& samplers) const;
  // How many times are kept now.
  std::size_t KeptTimes() const { return kept_; }

 private:
  // A kept time's bits and where its slots start in values_.
  struct Row {
    std::uint32_t time = 0;
    std::uint32_t start = kFree;
  };
  static constexpr std::uint32_t kFree = static_cast<std::uint32_t>(-1);
  // Twice the kept times at most, so that probes stay short.
  static constexpr std::size_t kTableSize = 2 * kMaxTimes;

  std::size_t RowAt(std::uint32_t time) const;

  std::shared_ptr<const Model> file_;
  const AnimationClip* clip_;
  std::vector<Node> nodes_;
  std::unordered_map<std::string_view, std::size_t> nodeIndex_;
  // Bit n set when some node's name is n characters long (63 and longer share the last bit):
  // a search of a whole tree by name mostly meets names of other lengths, and those need no
  // hashing.
  std::uint64_t nameLengths_ = 0;
  // The clip's channel of each slot, and what it moves.
  std::vector<std::size_t> slotChannel_;
  std::vector<ChannelTarget> slotTarget_;
  // Open addressing on the time's bits.
  std::vector<Row> table_;
  std::size_t kept_ = 0;
  std::vector<Value> values_;
};

}  // namespace bonk
