#include "platform/render/SkinPoseBounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/render/ClipSampler.h"

namespace bonk {
namespace {

// Keys are sampled as well; between samples a swing moves a limb by a few centimetres at most,
// less than the room the renderer leaves.
constexpr float kSampleStep = 1.0f / 30.0f;
// Key times closer than this are one sample.
constexpr float kSameTime = 1e-4f;

struct NodePose {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

std::vector<NodePose> RestPose(const Model& file) {
  std::vector<NodePose> pose;
  pose.reserve(file.nodes.size());
  for (const ModelNode& node : file.nodes) {
    pose.push_back({node.translation, node.rotation, node.scale});
  }
  return pose;
}

// The nodes in an order that puts every parent before its children.
std::vector<std::size_t> ParentsFirst(const Model& file) {
  std::vector<std::size_t> order;
  std::vector<bool> placed(file.nodes.size(), false);
  std::vector<std::size_t> chain;
  for (std::size_t start = 0; start < file.nodes.size(); ++start) {
    chain.clear();
    for (int n = static_cast<int>(start); n >= 0 && !placed[static_cast<std::size_t>(n)];
         n = file.nodes[static_cast<std::size_t>(n)].parent) {
      chain.push_back(static_cast<std::size_t>(n));
      placed[static_cast<std::size_t>(n)] = true;
    }
    order.insert(order.end(), chain.rbegin(), chain.rend());
  }
  return order;
}

void Apply(const AnimationClip& clip, const std::vector<int>& channelNodes, float time,
           std::vector<NodePose>& pose) {
  for (std::size_t c = 0; c < clip.channels.size(); ++c) {
    if (channelNodes[c] < 0) {
      continue;
    }
    const AnimationChannel& channel = clip.channels[c];
    NodePose& node = pose[static_cast<std::size_t>(channelNodes[c])];
    switch (channel.target) {
      case ChannelTarget::Translation:
        node.translation = SampleVector(channel, time);
        break;
      case ChannelTarget::Rotation:
        node.rotation = SampleRotation(channel, time);
        break;
      case ChannelTarget::Scale:
        node.scale = SampleVector(channel, time);
        break;
    }
  }
}

// Even steps through the clip and every key, each time once.
std::vector<float> SampleTimes(const AnimationClip& clip) {
  std::vector<float> times;
  const int steps = static_cast<int>(std::ceil(clip.length / kSampleStep));
  for (int i = 0; i <= steps; ++i) {
    times.push_back(std::min(clip.length, static_cast<float>(i) * kSampleStep));
  }
  for (const AnimationChannel& channel : clip.channels) {
    times.insert(times.end(), channel.times.begin(), channel.times.end());
  }
  std::sort(times.begin(), times.end());
  times.erase(
      std::unique(times.begin(), times.end(), [](float a, float b) { return b - a < kSameTime; }),
      times.end());
  return times;
}

// Where each joint of a skin sits in the root node's space at each sampled pose of a file: the
// rest pose, then every clip at its sample times. Sample by sample, one matrix per joint of the
// skin (identity for a joint that is no node).
class JointPlacements {
 public:
  JointPlacements(const Model& file, const ModelSkin& skin, std::size_t rootNode)
      : file_(file),
        skin_(skin),
        rootNode_(rootNode),
        order_(ParentsFirst(file)),
        matrices_(file.nodes.size(), glm::mat4(1.0f)) {}

  std::vector<glm::mat4> Sample() {
    const std::vector<NodePose> rest = RestPose(file_);
    Add(rest);
    for (const AnimationClip& clip : file_.clips) {
      std::vector<int> channelNodes;
      for (const AnimationChannel& channel : clip.channels) {
        channelNodes.push_back(file_.FindNode(channel.node));
      }
      std::vector<NodePose> pose;
      for (const float time : SampleTimes(clip)) {
        pose = rest;
        Apply(clip, channelNodes, time, pose);
        Add(pose);
      }
    }
    return std::move(placements_);
  }

 private:
  void Add(const std::vector<NodePose>& pose) {
    for (const std::size_t n : order_) {
      const NodePose& p = pose[n];
      glm::mat4 local = glm::mat4_cast(p.rotation);
      local[0] *= p.scale.x;
      local[1] *= p.scale.y;
      local[2] *= p.scale.z;
      local[3] = glm::vec4(p.translation, 1.0f);
      const int parent = file_.nodes[n].parent;
      matrices_[n] = parent >= 0 ? matrices_[static_cast<std::size_t>(parent)] * local : local;
    }
    const glm::mat4 fromFile = glm::inverse(matrices_[rootNode_]);
    for (const int node : skin_.joints) {
      const bool known = node >= 0 && static_cast<std::size_t>(node) < matrices_.size();
      placements_.push_back(known ? fromFile * matrices_[static_cast<std::size_t>(node)]
                                  : glm::mat4(1.0f));
    }
  }

  const Model& file_;
  const ModelSkin& skin_;
  std::size_t rootNode_;
  std::vector<std::size_t> order_;
  std::vector<glm::mat4> matrices_;
  std::vector<glm::mat4> placements_;
};

template <class T>
void AppendBytes(std::vector<std::byte>& bytes, const T& value) {
  const auto* first = reinterpret_cast<const std::byte*>(&value);
  bytes.insert(bytes.end(), first, first + sizeof(T));
}

template <class T>
void AppendBytes(std::vector<std::byte>& bytes, const std::vector<T>& values) {
  AppendBytes(bytes, values.size());
  const auto* first = reinterpret_cast<const std::byte*>(values.data());
  bytes.insert(bytes.end(), first, first + values.size() * sizeof(T));
}

// Everything the placements are made from, bit for bit: each node's parent and rest pose, each
// clip's length and channels with the nodes they move, the skin's joints and the root node.
// Characters made from one skeleton and one set of clips share them.
std::vector<std::byte> PlacementInputs(const Model& file, const ModelSkin& skin, int rootNode) {
  std::vector<std::byte> bytes;
  AppendBytes(bytes, rootNode);
  AppendBytes(bytes, skin.joints);
  AppendBytes(bytes, file.nodes.size());
  for (const ModelNode& node : file.nodes) {
    AppendBytes(bytes, node.parent);
    AppendBytes(bytes, node.translation);
    AppendBytes(bytes, node.rotation);
    AppendBytes(bytes, node.scale);
  }
  AppendBytes(bytes, file.clips.size());
  for (const AnimationClip& clip : file.clips) {
    AppendBytes(bytes, clip.length);
    AppendBytes(bytes, clip.channels.size());
    for (const AnimationChannel& channel : clip.channels) {
      AppendBytes(bytes, file.FindNode(channel.node));
      AppendBytes(bytes, channel.target);
      AppendBytes(bytes, channel.interpolation);
      AppendBytes(bytes, channel.times);
      AppendBytes(bytes, channel.values);
    }
  }
  return bytes;
}

// Sampling the clips is most of the work of a box; files that differ only in their meshes
// sample them once. Only the main thread asks.
const std::vector<glm::mat4>& SharedPlacements(const Model& file, const ModelSkin& skin,
                                               int rootNode) {
  struct Entry {
    std::vector<std::byte> inputs;
    std::vector<glm::mat4> placements;
  };
  static std::vector<Entry> entries;
  std::vector<std::byte> inputs = PlacementInputs(file, skin, rootNode);
  for (const Entry& entry : entries) {
    if (entry.inputs == inputs) {
      return entry.placements;
    }
  }
  JointPlacements sampler(file, skin, static_cast<std::size_t>(rootNode));
  entries.push_back({std::move(inputs), sampler.Sample()});
  return entries.back().placements;
}

}  // namespace

std::optional<Bounds> PosedSkinBounds(const Model& file, const ModelSkin& skin, int rootNode,
                                      const JointBoxes& joints) {
  if (rootNode < 0 || static_cast<std::size_t>(rootNode) >= file.nodes.size()) {
    return std::nullopt;
  }
  const std::size_t perPose = skin.joints.size();
  if (perPose == 0) {
    return std::nullopt;
  }
  const std::vector<glm::mat4>& placements = SharedPlacements(file, skin, rootNode);
  std::optional<Bounds> box;
  for (std::size_t first = 0; first < placements.size(); first += perPose) {
    for (std::size_t j = 0; j < joints.size() && j < perPose; ++j) {
      const int node = skin.joints[j];
      if (!joints[j] || node < 0 || static_cast<std::size_t>(node) >= file.nodes.size()) {
        continue;
      }
      const Bounds placed = TransformBounds(placements[first + j], *joints[j]);
      box ? box->Encapsulate(placed) : void(box = placed);
    }
  }
  return box;
}

JointBoxes BoxJoints(const Mesh& mesh, const std::vector<glm::mat4>& inverseBindMatrices) {
  JointBoxes boxes(inverseBindMatrices.size());
  for (std::size_t v = 0; v < mesh.joints.size(); ++v) {
    for (int k = 0; k < 4; ++k) {
      const std::size_t joint = mesh.joints[v][k];
      if (mesh.weights[v][k] <= 0.0f || joint >= inverseBindMatrices.size()) {
        continue;
      }
      const glm::vec3 local =
          glm::vec3(inverseBindMatrices[joint] * glm::vec4(mesh.positions[v], 1.0f));
      std::optional<Bounds>& box = boxes[joint];
      box ? box->Encapsulate(local) : void(box = Bounds{local, glm::vec3(0.0f)});
    }
  }
  return boxes;
}

std::optional<Bounds> SharedPosedSkinBounds(const std::shared_ptr<const Model>& file, int meshIndex,
                                            int skinIndex, int rootNode) {
  struct Entry {
    // An entry whose file is gone is stale: another file may have its address now.
    std::weak_ptr<const Model> file;
    int meshIndex = -1;
    int skinIndex = -1;
    int rootNode = -1;
    std::optional<Bounds> box;
  };
  // Models never change once loaded; only the main thread asks.
  static std::vector<Entry> entries;
  std::erase_if(entries, [](const Entry& entry) { return entry.file.expired(); });
  for (const Entry& entry : entries) {
    if (entry.file.lock() == file && entry.meshIndex == meshIndex && entry.skinIndex == skinIndex &&
        entry.rootNode == rootNode) {
      return entry.box;
    }
  }
  std::optional<Bounds> box;
  if (meshIndex >= 0 && static_cast<std::size_t>(meshIndex) < file->meshes.size() &&
      skinIndex >= 0 && static_cast<std::size_t>(skinIndex) < file->skins.size() &&
      file->meshes[static_cast<std::size_t>(meshIndex)].mesh) {
    const ModelSkin& skin = file->skins[static_cast<std::size_t>(skinIndex)];
    const Mesh& mesh = *file->meshes[static_cast<std::size_t>(meshIndex)].mesh;
    box = PosedSkinBounds(*file, skin, rootNode, BoxJoints(mesh, skin.inverseBindMatrices));
  }
  entries.push_back({file, meshIndex, skinIndex, rootNode, box});
  return box;
}

}  // namespace bonk
