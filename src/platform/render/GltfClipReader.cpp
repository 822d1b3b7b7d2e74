/*
 * Builds an AnimationClip from one glTF animation. ReadGltfClip walks the channels, skips those it
 * can't apply, and has ReadChannel fetch key times and values, check that they match in number and
 * convert them to the engine's mirrored x axis. Channels refer to their nodes by name, and the
 * clip's length grows to cover the latest key. Bad data ends in the reader's Fail, which throws,
 * so no partial clip is returned.
 */
#include "platform/render/GltfClipReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/render/GltfAccessorReader.h"
#include "platform/render/GltfDocument.h"
#include "platform/render/Handedness.h"

namespace bonk {
namespace {

std::optional<ChannelTarget> TargetOf(const std::string& path) {
  if (path == "translation") {
    return ChannelTarget::Translation;
  }
  if (path == "rotation") {
    return ChannelTarget::Rotation;
  }
  if (path == "scale") {
    return ChannelTarget::Scale;
  }
  // Morph weights have nothing to move here.
  return std::nullopt;
}

Interpolation InterpolationOf(const GltfAccessorReader& reader, const std::string& name,
                              const std::string& what) {
  // LINEAR is glTF's default, so a missing name means the same.
  if (name.empty() || name == "LINEAR") {
    return Interpolation::Linear;
  }
  if (name == "STEP") {
    return Interpolation::Step;
  }
  if (name == "CUBICSPLINE") {
    return Interpolation::CubicSpline;
  }
  reader.Fail(what, fmt::format("unknown interpolation \"{}\"", name));
}

// The engine's x axis points the other way: a translation of (1, 2, 3) becomes (-1, 2, 3). Scale
// stays as it is, because mirroring an axis doesn't change sizes along it.
glm::vec4 ToEngineSpace(ChannelTarget target, const glm::vec4& v) {
  switch (target) {
    case ChannelTarget::Translation:
      return {-v.x, v.y, v.z, 0.0f};
    case ChannelTarget::Rotation: {
      const glm::quat q = MirrorX(glm::quat(v.w, v.x, v.y, v.z));
      return {q.x, q.y, q.z, q.w};
    }
    case ChannelTarget::Scale:
      return v;
  }
  return v;
}

AnimationChannel ReadChannel(const GltfAccessorReader& reader, const GltfAnimation& animation,
                             const GltfChannel& source, ChannelTarget target,
                             const std::string& node, const std::string& what,
                             std::string& scratch) {
  // The names of the two arrays, for messages, made in the caller's buffer.
  const auto part = [&](std::string_view suffix) -> const std::string& {
    // Each call overwrites the text of the one before, so a result must be used before part is
    // called again.
    scratch.assign(what);
    scratch += suffix;
    return scratch;
  };
  if (source.sampler < 0 || static_cast<std::size_t>(source.sampler) >= animation.samplers.size()) {
    reader.Fail(what, fmt::format("sampler {} does not exist", source.sampler));
  }
  const GltfSampler& sampler = animation.samplers[static_cast<std::size_t>(source.sampler)];
  AnimationChannel channel;
  channel.node = node;
  channel.target = target;
  channel.interpolation = InterpolationOf(reader, sampler.interpolation, what);
  channel.times = reader.ReadFloats(sampler.input, 1, part(" input"));
  // Must come before the front() below and the back() in ReadGltfClip, which need at least one
  // key.
  if (channel.times.empty()) {
    reader.Fail(what, "has no keys");
  }
  // Equal neighbouring times pass. Once the order is known, testing the first key covers the rest.
  if (!std::is_sorted(channel.times.begin(), channel.times.end()) || channel.times.front() < 0.0f) {
    reader.Fail(what, "key times must rise from zero or later");
  }
  const int components = target == ChannelTarget::Rotation ? 4 : 3;
  const std::vector<float> raw = reader.ReadFloats(sampler.output, components, part(" output"));
  // A cubic-spline key has an in-tangent, a value and an out-tangent: 5 rotation keys need 15
  // elements, or 60 floats.
  const std::size_t perKey = channel.interpolation == Interpolation::CubicSpline ? 3 : 1;
  const std::size_t expected = channel.times.size() * perKey;
  const auto step = static_cast<std::size_t>(components);
  if (raw.size() != expected * step) {
    reader.Fail(
        what, fmt::format("{} output values for {} keys", raw.size() / step, channel.times.size()));
  }
  channel.values.reserve(expected);
  for (std::size_t i = 0; i < expected; ++i) {
    const float* v = raw.data() + i * step;
    const glm::vec4 value(v[0], v[1], v[2], components == 4 ? v[3] : 0.0f);
    // Tangents go through the same conversion as values, so the curve is mirrored as a whole.
    channel.values.push_back(ToEngineSpace(target, value));
  }
  return channel;
}

}  // namespace

AnimationClip ReadGltfClip(const GltfDocument& gltf, const GltfAccessorReader& reader,
                           int animationIndex, const std::vector<std::string>& nodeNames) {
  // The index isn't checked here; the caller must pass one that exists.
  const GltfAnimation& animation = gltf.animations[static_cast<std::size_t>(animationIndex)];
  AnimationClip clip;
  clip.name = animation.name.empty() ? fmt::format("clip{}", animationIndex) : animation.name;
  clip.loop = animation.loop;
  // Each channel's name for messages, made over in one buffer: a clip has dozens of channels.
  std::string what = fmt::format("animation \"{}\" channel ", clip.name);
  // Cutting back to this length drops the last channel's number and keeps the common start of the
  // name.
  const std::size_t stem = what.size();
  std::string scratch;
  for (std::size_t c = 0; c < animation.channels.size(); ++c) {
    const GltfChannel& source = animation.channels[c];
    what.resize(stem);
    what += std::to_string(c);
    const std::optional<ChannelTarget> target = TargetOf(source.path);
    // A channel without a node has nothing to move. It is skipped before its sampler is read, so
    // errors there don't reject the file.
    if (!target || source.node < 0) {
      continue;
    }
    if (static_cast<std::size_t>(source.node) >= nodeNames.size()) {
      reader.Fail(what, fmt::format("node {} does not exist", source.node));
    }
    clip.channels.push_back(ReadChannel(reader, animation, source, *target,
                                        nodeNames[static_cast<std::size_t>(source.node)], what,
                                        scratch));
    // Times are sorted, so the last is the channel's latest; with channels ending at 1.5 and 2,
    // the clip is at least 2 long. Skipped channels don't count.
    clip.length = std::max(clip.length, clip.channels.back().times.back());
  }
  return clip;
}

}  // namespace bonk
