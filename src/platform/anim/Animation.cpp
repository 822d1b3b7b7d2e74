#include "platform/anim/Animation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ModelRoot.h"

namespace bonk {
namespace {

// Depth first, this object included, inactive objects too: each node gets the first transform
// of its name. False once every node has one, to end the walk.
bool FindBones(Transform& from, const ClipPoses& poses, std::vector<Ref<Transform>>& bones,
               std::size_t& missing) {
  if (const std::size_t node = poses.FindNode(from.gameObject().Name());
      node != ClipPoses::kNoNode && !bones[node]) {
    bones[node] = from;
    if (--missing == 0) {
      return false;
    }
  }
  for (Transform* child : from.Children()) {
    if (!FindBones(*child, poses, bones, missing)) {
      return false;
    }
  }
  return true;
}

// Bit for bit, so that a zero of the other sign still gets stored.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Rotations, the most of a pose, as two words each: no copies to compare through memory.
bool SameBits(const glm::quat& a, const glm::quat& b) {
  struct Halves {
    std::uint64_t low;
    std::uint64_t high;
  };
  static_assert(sizeof(Halves) == sizeof(glm::quat));
  const auto x = std::bit_cast<Halves>(a);
  const auto y = std::bit_cast<Halves>(b);
  return ((x.low ^ y.low) | (x.high ^ y.high)) == 0;
}

glm::quat AsQuat(const glm::vec4& v) {
  return {v.w, v.x, v.y, v.z};
}

// A bone left on a pose equal to the one it has is not marked as moved, and neither is
// anything below it. The setters store these exact values, so skipping them changes nothing.
// A rotation is normalised once, as SetLocalRotation would, and stored as it is.
void PlaceAt(Transform& target, const glm::vec3& position) {
  if (!SameBits(target.LocalPosition(), position)) {
    target.SetLocalPosition(position);
  }
}

void TurnTo(Transform& target, const glm::quat& rotation) {
  const glm::quat unit = glm::normalize(rotation);
  if (!SameBits(target.LocalRotation(), unit)) {
    target.SetLocalUnitRotation(unit);
  }
}

void ScaleTo(Transform& target, const glm::vec3& scale) {
  if (!SameBits(target.LocalScale(), scale)) {
    target.SetLocalScale(scale);
  }
}

// The same for a kept value, whose rotation is normalised already.
void Apply(Transform& bone, ChannelTarget target, const ClipPoses::Value& value) {
  switch (target) {
    case ChannelTarget::Translation:
      PlaceAt(bone, glm::vec3(value));
      break;
    case ChannelTarget::Rotation:
      if (!SameBits(bone.LocalRotation(), AsQuat(value))) {
        bone.SetLocalUnitRotation(AsQuat(value));
      }
      break;
    case ChannelTarget::Scale:
      ScaleTo(bone, glm::vec3(value));
      break;
  }
}

}  // namespace

void Animation::OnCreate() {
  world().GetSystem<AnimationSystem>().Add(*this);
}

AssetPath Animation::Source() const {
  if (!model.IsEmpty()) {
    return model;
  }
  if (const auto* instance = gameObject().GetComponent<ModelInstance>()) {
    return instance->model;
  }
  if (const auto* root = gameObject().GetComponentInChildren<ModelRoot>(true)) {
    return root->model;
  }
  return {};
}

const ModelInstance* Animation::OwnInstance() const {
  const GameObject& object = gameObject();
  if (object.ComponentsVersion() == ownComponentsVersion_) {
    return ownInstance_;
  }
  ownComponentsVersion_ = object.ComponentsVersion();
  ownInstance_ = object.GetComponent<ModelInstance>();
  return ownInstance_;
}

bool Animation::SourceUnchanged() const {
  if (!loaded_) {
    return false;
  }
  if (!model.IsEmpty()) {
    return model == loadedFrom_;
  }
  // A model tree below is looked for afresh each time.
  const ModelInstance* instance = OwnInstance();
  return instance && instance->model == loadedFrom_;
}

void Animation::Refresh() const {
  // Asked every frame: the common answer comes without copying a path or casting components,
  // and without the set-up of a reload.
  if (!SourceUnchanged()) {
    Reload();
  }
}

void Animation::Reload() const {
  const AssetPath source = Source();
  if (loaded_ && source == loadedFrom_) {
    return;
  }
  std::vector<Track> previous = std::move(tracks_);
  loaded_ = true;
  loadedFrom_ = source;
  tracks_.clear();
  file_.reset();
  if (source.IsEmpty()) {
    return;
  }
  try {
    file_ = ModelCache::Get(source);
  } catch (const std::exception& error) {
    Log::Error("Animation on {}: {}", gameObject().Path(), error.what());
    return;
  }
  for (const AnimationClip& clip : file_->clips) {
    Track track;
    track.clip = &clip;
    track.state.name = clip.name;
    track.state.length = clip.length;
    track.state.loop = clip.loop;
    // Speeds set before a model change stay with their clip names.
    for (const Track& old : previous) {
      if (old.state.name == clip.name) {
        track.state.speed = old.state.speed;
      }
    }
    tracks_.push_back(std::move(track));
  }
}

Animation::Track* Animation::FindTrack(std::string_view clip) const {
  Refresh();
  for (Track& track : tracks_) {
    if (track.state.name == clip) {
      return &track;
    }
  }
  return nullptr;
}

bool Animation::Play(std::string_view clip) {
  Track* track = FindTrack(clip);
  if (!track) {
    Log::Warning("Animation on {}: no clip \"{}\" in {}", gameObject().Path(), clip,
                 loadedFrom_.IsEmpty() ? std::string("(no model)") : loadedFrom_.path);
    return false;
  }
  for (Track& other : tracks_) {
    other.state.playing = false;
    other.state.time = 0.0f;
  }
  track->state.playing = true;
  track->state.time = 0.0f;
  // Bones may have been spawned or replaced since the last play.
  track->bound = false;
  return true;
}

void Animation::Stop() {
  Refresh();
  for (Track& track : tracks_) {
    track.state.playing = false;
    track.state.time = 0.0f;
  }
}

void Animation::Stop(std::string_view clip) {
  if (Track* track = FindTrack(clip)) {
    track->state.playing = false;
    track->state.time = 0.0f;
  }
}

bool Animation::IsPlaying(std::string_view clip) const {
  const Track* track = FindTrack(clip);
  return track && track->state.playing;
}

bool Animation::IsPlaying() const {
  Refresh();
  for (const Track& track : tracks_) {
    if (track.state.playing) {
      return true;
    }
  }
  return false;
}

bool Animation::HasClip(std::string_view clip) const {
  return FindTrack(clip) != nullptr;
}

Animation::Track& Animation::RequireTrack(std::string_view clip) const {
  Track* track = FindTrack(clip);
  if (!track) {
    throw std::out_of_range("Animation on " + gameObject().Path() + ": no clip \"" +
                            std::string(clip) + "\"");
  }
  return *track;
}

AnimationState& Animation::State(std::string_view clip) {
  return RequireTrack(clip).state;
}

const AnimationState& Animation::State(std::string_view clip) const {
  return RequireTrack(clip).state;
}

std::vector<AnimationState*> Animation::States() {
  Refresh();
  std::vector<AnimationState*> states;
  for (Track& track : tracks_) {
    states.push_back(&track.state);
  }
  return states;
}

void Animation::Advance(float dt) {
  if (!IsActiveAndEnabled()) {
    return;
  }
  Refresh();
  for (Track& track : tracks_) {
    AnimationState& state = track.state;
    if (!state.playing) {
      continue;
    }
    float time = state.time + dt * state.speed;
    bool finished = false;
    if (state.loop && state.length > 0.0f) {
      // Within the clip fmod gives the time back as it is: only a wrap needs it.
      if (!(time >= 0.0f && time < state.length)) {
        time = std::fmod(time, state.length);
        time = time < 0.0f ? time + state.length : time;
      }
    } else if (time >= state.length || time < 0.0f) {
      // A clip that does not loop stops on its end pose.
      time = time < 0.0f ? 0.0f : state.length;
      finished = true;
    }
    Pose(track, time);
    state.time = finished ? 0.0f : time;
    state.playing = !finished;
  }
}

void Animation::Bind(Track& track) {
  if (!track.poses) {
    // Made on first play: most clips of most models never play.
    track.poses = world().GetSystem<AnimationSystem>().PosesOf(file_, *track.clip);
    track.samplers.resize(track.poses->Slots());
  }
  track.bound = true;
  // Enemies play clips often; the search would find the very same bones.
  const std::uint64_t treeVersion = transform().HierarchyVersion();
  if (track.bonesTreeVersion == treeVersion) {
    return;
  }
  track.bonesTreeVersion = treeVersion;
  track.liveTreeVersion = 0;
  const ClipPoses& poses = *track.poses;
  // A model's clips mostly move the same nodes, and each node's bone is the first of its name
  // whatever else is looked for: another clip bound to this very tree has found them already.
  for (const Track& other : tracks_) {
    if (&other != &track && other.poses && other.bonesTreeVersion == treeVersion &&
        BorrowBones(other, track)) {
      return;
    }
  }
  track.bones.assign(poses.Nodes().size(), Ref<Transform>{});
  std::size_t missing = track.bones.size();
  if (missing > 0) {
    FindBones(transform(), poses, track.bones, missing);
  }
}

bool Animation::BorrowBones(const Track& from, Track& to) {
  const std::vector<ClipPoses::Node>& nodes = to.poses->Nodes();
  std::vector<Ref<Transform>> bones(nodes.size());
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const std::size_t found = from.poses->FindNode(nodes[n].name);
    if (found == ClipPoses::kNoNode) {
      return false;
    }
    bones[n] = from.bones[found];
  }
  to.bones = std::move(bones);
  return true;
}

void Animation::FindLiveBones(Track& track) const {
  const Transform& self = transform();
  const std::vector<ClipPoses::Node>& nodes = track.poses->Nodes();
  track.live.assign(track.poses->Slots(), nullptr);
  bool allBelow = true;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    Transform* bone = track.bones[n].Get();
    std::fill_n(track.live.begin() + static_cast<std::ptrdiff_t>(nodes[n].first), nodes[n].count,
                bone);
    allBelow = allBelow && (!bone || bone->IsChildOf(self));
  }
  // A bone moved out of the tree could be destroyed without the tree noticing: such bones
  // are looked up every frame.
  track.liveTreeVersion = allBelow ? self.HierarchyVersion() : 0;
}

void Animation::Pose(Track& track, float time) {
  if (!track.bound) {
    Bind(track);
  }
  if (track.liveTreeVersion != transform().HierarchyVersion()) {
    FindLiveBones(track);
  }
  const std::vector<Transform*>& bones = track.live;
  ClipPoses& poses = *track.poses;
  // A time another player has met is read back; a new one is kept while there is room.
  if (const ClipPoses::Value* kept = poses.Find(time)) {
    PoseFrom(track, bones, kept);
    return;
  }
  if (ClipPoses::Value* fresh = poses.Keep(time)) {
    for (std::size_t slot = 0; slot < poses.Slots(); ++slot) {
      fresh[slot] = poses.Sample(slot, time, track.samplers[slot]);
    }
    PoseFrom(track, bones, fresh);
    return;
  }
  for (std::size_t slot = 0; slot < poses.Slots(); ++slot) {
    Transform* bone = bones[slot];
    if (!bone) {
      continue;
    }
    const AnimationChannel& channel = poses.Channel(slot);
    ClipPoses::Samplers& samplers = track.samplers[slot];
    switch (channel.target) {
      case ChannelTarget::Translation:
        PlaceAt(*bone, samplers.vector.Sample(channel, time));
        break;
      case ChannelTarget::Rotation:
        TurnTo(*bone, samplers.rotation.Sample(channel, time));
        break;
      case ChannelTarget::Scale:
        ScaleTo(*bone, samplers.vector.Sample(channel, time));
        break;
    }
  }
}

void Animation::PoseFrom(const Track& track, const std::vector<Transform*>& bones,
                         const ClipPoses::Value* values) {
  // Slot by slot: the slots of a node follow each other, so this is node by node as well.
  // Read through plain pointers: a bone's setter could otherwise change the list, as far as
  // the compiler knows, and each slot would look it up again.
  const std::size_t slots = track.poses->Slots();
  const ChannelTarget* const targets = track.poses->Targets();
  Transform* const* const slotBones = bones.data();
  for (std::size_t slot = 0; slot < slots; ++slot) {
    if (Transform* bone = slotBones[slot]) {
      Apply(*bone, targets[slot], values[slot]);
    }
  }
}

void Animation::Fields(FieldVisitor& visitor) {
  visitor.Field("model", model);
}

}  // namespace bonk
