/*
 * Keeps sampled poses of one clip, so that a time met again is read back instead of sampled. The
 * constructor groups the channels into slots, node by node, and each kept pose is a row of values
 * in slot order. A player tries Find, then fills the row from Keep through Sample; when Keep gives
 * null, it samples for itself.
 */
#include "platform/anim/ClipPoses.h"

#include <algorithm>
#include <bit>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/ClipSampler.h"

namespace bonk {
namespace {

// Lengths of 63 and more share the top bit, as a shift by 64 or more is undefined.
std::uint64_t LengthBit(std::size_t length) {
  return std::uint64_t{1} << std::min<std::size_t>(length, 63);
}

glm::vec4 AsVec4(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

}  // namespace

ClipPoses::ClipPoses(std::shared_ptr<const Model> file, const AnimationClip& clip)
    : file_(std::move(file)), clip_(&clip), table_(kTableSize) {
  const std::vector<AnimationChannel>& channels = clip.channels;
  // Nodes in the order the clip first names them, each channel's slot beside its node's.
  std::vector<std::vector<std::size_t>> byNode;
  for (std::size_t c = 0; c < channels.size(); ++c) {
    const std::string_view name = channels[c].node;
    const auto [at, added] = nodeIndex_.try_emplace(name, nodes_.size());
    if (added) {
      nodes_.push_back(Node{name, 0, 0});
      nameLengths_ |= LengthBit(name.size());
      byNode.emplace_back();
    }
    byNode[at->second].push_back(c);
  }
  // Channels naming A, B, A give slotChannel_ 0, 2, 1: A has slots 0 and 1, B has slot 2.
  for (std::size_t n = 0; n < nodes_.size(); ++n) {
    nodes_[n].first = slotChannel_.size();
    nodes_[n].count = byNode[n].size();
    slotChannel_.insert(slotChannel_.end(), byNode[n].begin(), byNode[n].end());
  }
  for (const std::size_t channel : slotChannel_) {
    slotTarget_.push_back(channels[channel].target);
  }
}

std::size_t ClipPoses::FindNode(std::string_view name) const {
  // A clear bit rules the name out without hashing it; a set bit proves nothing yet.
  if ((nameLengths_ & LengthBit(name.size())) == 0) {
    return kNoNode;
  }
  const auto found = nodeIndex_.find(name);
  return found == nodeIndex_.end() ? kNoNode : found->second;
}

std::size_t ClipPoses::RowAt(std::uint32_t time) const {
  static_assert(std::has_single_bit(kTableSize));
  std::size_t at = (time * 2654435761u) & (kTableSize - 1);
  // Ends at the time's own row or the first free one, so the table must never fill up.
  while (table_[at].start != kFree && table_[at].time != time) {
    at = (at + 1) & (kTableSize - 1);
  }
  return at;
}

const ClipPoses::Value* ClipPoses::Find(float time) const {
  const Row& row = table_[RowAt(std::bit_cast<std::uint32_t>(time))];
  return row.start == kFree ? nullptr : values_.data() + row.start;
}

ClipPoses::Value* ClipPoses::Keep(float time) {
  // A player whose pace keeps changing would otherwise fill memory with times never met again.
  if (kept_ >= kMaxTimes) {
    return nullptr;
  }
  if (values_.empty()) {
    // The rows never move, so a row handed out stays valid.
    values_.reserve(kMaxTimes * slotChannel_.size());
  }
  const std::uint32_t key = std::bit_cast<std::uint32_t>(time);
  const auto start = static_cast<std::uint32_t>(values_.size());
  values_.resize(values_.size() + slotChannel_.size());
  // Find returns this row from now on, so the caller must fill it at once.
  table_[RowAt(key)] = Row{key, start};
  ++kept_;
  return values_.data() + start;
}

ClipPoses::Value ClipPoses::Sample(std::size_t slot, float time, Samplers& samplers) const {
  const AnimationChannel& channel = Channel(slot);
  if (channel.target == ChannelTarget::Rotation) {
    // Animation stores kept rotations as they are, so they must be unit length here.
    return AsVec4(glm::normalize(samplers.rotation.Sample(channel, time)));
  }
  return {samplers.vector.Sample(channel, time), 0.0f};
}

}  // namespace bonk
