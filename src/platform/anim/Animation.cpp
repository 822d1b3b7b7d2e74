#include "platform/anim/Animation.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ClipSampler.h"
#include "platform/render/ModelCache.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/ModelRoot.h"

namespace bonk {
namespace {

// Depth first, this object included, inactive objects too.
Transform* FindByName(Transform& from, std::string_view name) {
  if (from.gameObject().Name() == name) {
    return &from;
  }
  for (Transform* child : from.Children()) {
    if (Transform* found = FindByName(*child, name)) {
      return found;
    }
  }
  return nullptr;
}

// Bit for bit, so that a zero of the other sign still gets stored.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A bone left on a pose equal to the one it has is not marked as moved, and neither is
// anything below it. The setters store these exact values, so skipping them changes nothing.
void PlaceAt(Transform& target, const glm::vec3& position) {
  if (!SameBits(target.LocalPosition(), position)) {
    target.SetLocalPosition(position);
  }
}

void TurnTo(Transform& target, const glm::quat& rotation) {
  if (!SameBits(target.LocalRotation(), glm::normalize(rotation))) {
    target.SetLocalRotation(rotation);
  }
}

void ScaleTo(Transform& target, const glm::vec3& scale) {
  if (!SameBits(target.LocalScale(), scale)) {
    target.SetLocalScale(scale);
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
  // Asked every frame: the common answer comes without copying a path or casting components.
  if (SourceUnchanged()) {
    return;
  }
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
      time = std::fmod(time, state.length);
      time = time < 0.0f ? time + state.length : time;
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
  track.targets.clear();
  for (const AnimationChannel& channel : track.clip->channels) {
    track.targets.emplace_back(FindByName(transform(), channel.node));
  }
  track.rotations.assign(track.clip->channels.size(), RotationTrack{});
  track.bound = true;
}

void Animation::Pose(Track& track, float time) {
  if (!track.bound) {
    Bind(track);
  }
  const std::vector<AnimationChannel>& channels = track.clip->channels;
  for (std::size_t c = 0; c < channels.size(); ++c) {
    Transform* target = track.targets[c].Get();
    if (!target) {
      continue;
    }
    const AnimationChannel& channel = channels[c];
    switch (channel.target) {
      case ChannelTarget::Translation:
        PlaceAt(*target, SampleVector(channel, time));
        break;
      case ChannelTarget::Rotation:
        TurnTo(*target, track.rotations[c].Sample(channel, time));
        break;
      case ChannelTarget::Scale:
        ScaleTo(*target, SampleVector(channel, time));
        break;
    }
  }
}

void Animation::Fields(FieldVisitor& visitor) {
  visitor.Field("model", model);
}

}  // namespace bonk
