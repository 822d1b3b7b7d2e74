// The animation player of a model: one state per clip of the model's file, keyed by the
// clip's name. Playing clips write the local pose of the bone transforms they name, found by
// name under this object. A disabled player moves nothing, whatever was started meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/ClipPoses.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Handle.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Model.h"

namespace bonk {

class ModelInstance;

class Animation : public Component {
 public:
  // The file whose clips play; when empty, the model of a ModelInstance on this object or of
  // a model tree spawned below it.
  AssetPath model;

  // Restarts the clip from its beginning and stops every other; false (and a warning) when
  // the model has no such clip.
  bool Play(std::string_view clip);
  // Stops every clip, leaving the bones where they are.
  void Stop();
  void Stop(std::string_view clip);
  bool IsPlaying(std::string_view clip) const;
  bool IsPlaying() const;
  bool HasClip(std::string_view clip) const;
  // Throws std::out_of_range naming the clip and this object when there is no such clip.
  AnimationState& State(std::string_view clip);
  const AnimationState& State(std::string_view clip) const;
  std::vector<AnimationState*> States();

  // Moves every playing clip on by dt times its speed and poses the bones; the animation
  // system calls it once a frame. Does nothing while the player is disabled.
  void Advance(float dt);

  void OnCreate() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  // What a frame reads of a playing track comes first, right after its state.
  struct Track {
    AnimationState state;
    bool bound = false;
    // The bones as plain pointers, one per slot of the poses, looked up again whenever the
    // tree below this object changes (0: not yet). While every bone is in that tree and it
    // stays the same, none of them can have been destroyed, so a frame poses them without a
    // handle look-up each.
    std::uint64_t liveTreeVersion = 0;
    std::vector<Transform*> live;
    // The clip's sampled poses, shared with its other players; found at the first Bind.
    std::shared_ptr<ClipPoses> poses;
    // One per slot of the poses, for the times not kept there.
    std::vector<ClipPoses::Samplers> samplers;
    const AnimationClip* clip = nullptr;
    // One per node the clip moves, found on first use after each Play unless the tree below
    // this object is the same as when they were last found.
    std::vector<Ref<Transform>> bones;
    std::uint64_t bonesTreeVersion = 0;
  };

  AssetPath Source() const;
  // True when Source() is sure to give what is loaded, found without looking through the
  // components again while they stay the same ones.
  bool SourceUnchanged() const;
  const ModelInstance* OwnInstance() const;
  // Reads the clips of the current source when it differs from the one loaded.
  void Refresh() const;
  void Reload() const;
  Track* FindTrack(std::string_view clip) const;
  Track& RequireTrack(std::string_view clip) const;
  void Pose(Track& track, float time);
  // Sets the bones from one value per slot of the track's poses.
  static void PoseFrom(const Track& track, const std::vector<Transform*>& bones,
                       const ClipPoses::Value* values);
  void Bind(Track& track);
  // Takes the bones of every node of `to` from `from`, found on the same tree; false when
  // `from` lacks one of them.
  static bool BorrowBones(const Track& from, Track& to);
  // Looks up the bone of each slot of the track's poses as it is now, null for one destroyed.
  void FindLiveBones(Track& track) const;

  // What every frame reads first, beside the component's own flags and the model path.
  mutable std::vector<Track> tracks_;
  mutable bool loaded_ = false;
  // This object's components version when its model instance was last looked for (0: never),
  // and what was found.
  mutable std::uint64_t ownComponentsVersion_ = 0;
  mutable const ModelInstance* ownInstance_ = nullptr;
  mutable AssetPath loadedFrom_;
  mutable std::shared_ptr<const Model> file_;
};

}  // namespace bonk
